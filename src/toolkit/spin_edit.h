// SpinEdit: an integer field with up and down buttons. Its text is whatever the user typed; a
// text that is not a whole number counts as the lower limit, or 0 when the field has no limits.
#pragma once

#include <QAbstractSpinBox>
#include <optional>

namespace velbrook {

class SpinEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit SpinEdit(QWidget *parent = nullptr);

    // Bounds the value to minimum..maximum; without a call the field has no limits.
    void setLimits(int minimum, int maximum);
    void clearLimits();

    // The number the text stands for, brought into the limits.
    int value() const;
    void setValue(int value);

    void stepBy(int steps) override;
    // Wide enough for the longest number it takes (six characters without limits), no wider.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString &input, int &pos) const override;

private:
    int bounded(int value) const;
    void bringIntoLimits();

    std::optional<std::pair<int, int>> m_limits;
};

} // namespace velbrook
