// TForm13: the frameset dialog. It composes an empty frameset element on one line, dividing the
// window into columns or rows of the given sizes. Frame border, border and frame spacing stay as
// left from one showing to the next; the colour, the division and its sizes start afresh.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velbrook {

class ColorSwatch;
class Platform;
class SpinEdit;
class TForm6;

// What the dialog's OK reads from its controls.
struct FramesetChoice {
    QString colorText; // the picked colour with its quotes; empty for none
    int border = 0;
    int spacing = 0;
    bool frameBorder = false;
    int division = -1; // 0 columns, 1 rows, -1 none chosen
    QString sizes;     // as typed, for example "25%,*"
};

// "<frameset ...> </frameset>"; empty while no division is chosen or the sizes are empty.
QString buildFramesetTag(const FramesetChoice &choice);

class TForm13 : public QDialog {
    Q_OBJECT
public:
    TForm13(Platform &platform, TForm6 *picker, QWidget *parent = nullptr);

    static constexpr const char *kMissingDivision = "You must specify rows/cols and their sizes!";

    // The element of the last OK; emptied by Cancel and the close box.
    QString FramesetTag;

    QLabel *Label6 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QLabel *Label4 = nullptr;
    SpinEdit *SpinEdit2 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label3 = nullptr;
    ColorSwatch *Panel1 = nullptr;
    QPushButton *Button1 = nullptr;
    QLabel *Label1 = nullptr;
    SpinEdit *SpinEdit1 = nullptr;
    QLabel *Label2 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QPushButton *ButtonCancel = nullptr;
    QPushButton *ButtonOK = nullptr;

public slots:
    void FormActivate();
    void Button1Click();
    void ButtonOKClick();
    void ButtonCancelClick();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    Platform &m_platform;
    TForm6 *m_picker;
};

} // namespace velbrook
