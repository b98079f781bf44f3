// TForm11: the font dialog. In font mode (caption "Set Font") it composes the font tag that goes
// around the selection; otherwise the base font tag. Colour through the picker, a list of faces
// from the installed fonts, and an absolute or (font mode only) relative size.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velbrook {

class ColorSwatch;
class Platform;
class SpinEdit;
class TForm6;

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

class TForm11 : public QDialog {
    Q_OBJECT
public:
    TForm11(Platform &platform, TForm6 *picker, QWidget *parent = nullptr);

    enum class Mode { Font, Basefont };
    static constexpr const char *kFontCaption = "Set Font";

    // The finished start tag of the last OK; emptied at each showing and by Cancel.
    QString FontTag;

    QLabel *Label1 = nullptr;
    ColorSwatch *Panel1 = nullptr;
    QPushButton *Button3 = nullptr;
    QLabel *Label2 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QPushButton *Button4 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QRadioButton *RadioButton1 = nullptr;
    SpinEdit *SpinEdit1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    SpinEdit *SpinEdit2 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;

    // Sets the caption, the labels and whether a relative size can be chosen; the caption is
    // what decides the mode.
    void SetMode(Mode mode);
    bool FontMode() const;

public slots:
    void FormActivate();
    void Button3Click();
    void Button4Click();
    void RadioButton1Click();
    void RadioButton2Click();
    void Button1Click();
    void Button2Click();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    Platform &m_platform;
    TForm6 *m_picker;
};

} // namespace velbrook
