// ColorSwatch: a panel that shows a colour. "No colour" is a state of its own, drawn in the
// palette's button colour, so no colour that a user picks can be mistaken for it.
#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

namespace velbrook {

class ColorSwatch : public QFrame {
    Q_OBJECT
public:
    explicit ColorSwatch(QWidget *parent = nullptr);

    bool hasColor() const { return m_color.isValid(); }
    // The colour shown; invalid when there is none.
    QColor color() const { return m_color; }
    // The colour as the text it was accepted with (for example "\"#FF0000\""); empty when none.
    QString colorText() const { return m_text; }

    void setColor(const QColor &color, const QString &text = QString());
    void clearColor();

    // The accessible description while no colour is shown; with one it is "#RRGGBB".
    static QString noColorDescription();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    QString m_text;
};

} // namespace velbrook
