// The colour picker. Three bars mix red, green and blue; OK hands the colour back as
// the quoted text PickedColor ("\"#RRGGBB\"") and as three numbers. It never touches the editor.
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
    explicit ColourPicker(QWidget *parent = nullptr);

    // The colour of the last OK, quoted; emptied by Cancel and the close box.
    QString PickedColor;
    // The same colour as numbers; Cancel leaves them as the last OK set them.
    int PickedRed = 0;
    int PickedGreen = 0;
    int PickedBlue = 0;
    // A colour for the next showing to start at instead of white, as when a colour value in the
    // page is edited; used once.
    std::optional<QColor> StartColor;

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

public slots:
    void FormActivate();
    void showColour();
    void acceptColour();
    void cancel();
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
};

// A colour component as two upper-case hexadecimal digits ("0A", "FF").
QString hexComponent(int value);
// The colour as an attribute value with its quotes: "\"#0AAB05\"".
QString quotedColor(int red, int green, int blue);

// Shows the picker; a colour the user accepts goes into the swatch with its quoted text.
// A cancelled pick leaves the swatch as it was. Gives true when a colour was accepted.
bool PickColorInto(Platform &platform, ColourPicker &picker, ColorSwatch &swatch);

} // namespace velbrook
