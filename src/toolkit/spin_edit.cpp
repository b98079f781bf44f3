#include "toolkit/spin_edit.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QRegularExpression>
#include <algorithm>
#include <limits>

namespace velbrook {

SpinEdit::SpinEdit(QWidget *parent) : QAbstractSpinBox(parent)
{
    setValue(0);
    // A number field is as wide as its numbers, whatever room the dialog has beside it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A number typed beyond the limits is brought back when the user leaves the field.
    connect(this, &QAbstractSpinBox::editingFinished, this, &SpinEdit::bringIntoLimits);
}

void SpinEdit::setLimits(int minimum, int maximum)
{
    m_limits = std::make_pair(minimum, std::max(minimum, maximum));
    updateGeometry();
}

void SpinEdit::clearLimits()
{
    m_limits.reset();
    updateGeometry();
}

QSize SpinEdit::sizeHint() const
{
    ensurePolished();
    QString widest = QStringLiteral("-99999");
    if (m_limits) {
        const QString low = QString::number(m_limits->first);
        const QString high = QString::number(m_limits->second);
        widest = low.size() > high.size() ? low : high;
    }
    // Room for three digits at least, and for the caret after the last one.
    widest = widest.rightJustified(3, QLatin1Char('9')) + QLatin1Char(' ');
    const QFontMetrics metrics = fontMetrics();
    const QSize text(metrics.horizontalAdvance(widest) + 2, lineEdit()->sizeHint().height());
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_SpinBox, &option, text, this);
}

QSize SpinEdit::minimumSizeHint() const
{
    return sizeHint();
}

int SpinEdit::bounded(int value) const
{
    return m_limits ? std::clamp(value, m_limits->first, m_limits->second) : value;
}

int SpinEdit::value() const
{
    bool ok = false;
    const int typed = text().toInt(&ok);
    if (!ok)
        return m_limits ? m_limits->first : 0;
    return bounded(typed);
}

void SpinEdit::setValue(int value)
{
    lineEdit()->setText(QString::number(bounded(value)));
}

void SpinEdit::bringIntoLimits()
{
    bool ok = false;
    const int typed = text().toInt(&ok);
    // A text that is not a number stays as typed: it already counts as the lower limit.
    if (ok && typed != bounded(typed))
        setValue(typed);
}

void SpinEdit::stepBy(int steps)
{
    const long long stepped = static_cast<long long>(value()) + steps;
    setValue(static_cast<int>(std::clamp<long long>(stepped, std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max())));
    selectAll();
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    if (!m_limits)
        return StepUpEnabled | StepDownEnabled;
    StepEnabled enabled = StepNone;
    if (value() < m_limits->second)
        enabled |= StepUpEnabled;
    if (value() > m_limits->first)
        enabled |= StepDownEnabled;
    return enabled;
}

QValidator::State SpinEdit::validate(QString &input, int &) const
{
    // Digits with an optional sign; an empty box or a lone sign is allowed while typing.
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?\\d*$"));
    if (!wholeNumber.match(input).hasMatch())
        return QValidator::Invalid;
    bool ok = false;
    input.toInt(&ok);
    return ok ? QValidator::Acceptable : QValidator::Intermediate;
}

} // namespace velbrook
