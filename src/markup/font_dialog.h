// The font dialog. In font mode (caption "Set Font") it composes the font tag that goes
// around the selection; otherwise the base font tag. Colour through the picker, a list of faces
// from the installed fonts, and an absolute or (font mode only) relative size.
#pragma once

#include <QDialog>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velbrook {

class ColorSwatch;
class Platform;
class SpinEdit;
class ColourPicker;

// What the font dialog's OK reads from its controls.
struct FontChoice {
    bool fontMode = true;
    QString colorText;         // the picked colour with its quotes; empty for none
    QString faces;             // names separated by ","
    bool relativeSize = false;
    int size = 1;
};

// "<font ...>" or "<basefont ...>"; empty in font mode without a face, as a font tag always
// names at least one.
QString buildFontTag(const FontChoice &choice);

class FontDialog : public QDialog {
    Q_OBJECT
public:
    FontDialog(Platform &platform, ColourPicker *picker, QWidget *parent = nullptr);

    enum class Mode { Font, Basefont };
    static constexpr const char *kFontCaption = "Set Font";

    // Shows the dialog in the mode; gives the start tag of OK, nothing after Cancel, the close box
    // or an OK in font mode without a face.
    std::optional<QString> ask(Mode mode);

private slots:
    void FormActivate();
    void pickColour();
    void addFace();
    void chooseAbsoluteSize();
    void chooseRelativeSize();
    void acceptFont();
    void cancel();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *colourLabel = nullptr;
    ColorSwatch *colourSwatch = nullptr;
    QPushButton *setColourButton = nullptr;
    QLabel *faceLabel = nullptr;
    QComboBox *faceBox = nullptr;
    QPushButton *addFaceButton = nullptr;
    QLineEdit *facesEdit = nullptr;
    QRadioButton *absoluteSizeButton = nullptr;
    SpinEdit *absoluteSizeEdit = nullptr;
    QRadioButton *relativeSizeButton = nullptr;
    SpinEdit *relativeSizeEdit = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;

    // Sets the caption, the labels and whether a relative size can be chosen; the caption is
    // what decides the mode.
    void SetMode(Mode mode);
    bool FontMode() const;

    QString m_fontTag;
    Platform &m_platform;
    ColourPicker *m_picker;
};

} // namespace velbrook
