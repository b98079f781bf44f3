// The colour picker. Three bars mix red, green and blue; OK hands the colour back. It never
// touches the editor.
#pragma once

#include <QColor>
#include <QDialog>
#include <optional>

class QFocusFrame;
class QLabel;
class QPushButton;
class QScrollBar;

namespace velbrook {

class ColorSwatch;
class Platform;

class ColourPicker : public QDialog {
    Q_OBJECT
public:
    explicit ColourPicker(Platform &platform, QWidget *parent = nullptr);

    // Shows the picker with its bars at `start` (white, unless a colour value in the page is
    // edited); gives the colour of OK, nothing after Cancel or the close box.
    std::optional<QColor> ask(const QColor &start = QColor(255, 255, 255));

private slots:
    void FormActivate();
    void showColour();
    void acceptColour();
    void cancel();
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QLabel *redLabel = nullptr;
    QLabel *greenLabel = nullptr;
    QLabel *blueLabel = nullptr;
    QScrollBar *redBar = nullptr;
    QScrollBar *greenBar = nullptr;
    QScrollBar *blueBar = nullptr;
    QLabel *redValueLabel = nullptr;
    QLabel *greenValueLabel = nullptr;
    QLabel *blueValueLabel = nullptr;
    ColorSwatch *colourSwatch = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;
    // Drawn round the bar that has the keyboard focus.
    QFocusFrame *BarFocus = nullptr;

    Platform &m_platform;
    QColor m_start = QColor(255, 255, 255);
    std::optional<QColor> m_picked;
};

// A colour component as two upper-case hexadecimal digits ("0A", "FF").
QString hexComponent(int value);
// The colour as an attribute value with its quotes: "\"#0AAB05\"".
QString quotedColor(int red, int green, int blue);

// Shows the picker; a colour the user accepts goes into the swatch with its quoted text.
// A cancelled pick leaves the swatch as it was. Gives true when a colour was accepted.
bool PickColorInto(ColourPicker &picker, ColorSwatch &swatch);

} // namespace velbrook
