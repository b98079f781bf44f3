// The frameset dialog. It composes an empty frameset element on one line, dividing the
// window into columns or rows of the given sizes. Frame border, border and frame spacing stay as
// left from one showing to the next; the colour, the division and its sizes start afresh.
#pragma once

#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velbrook {

class ColorSwatch;
class Platform;
class SpinEdit;
class ColourPicker;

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

class FramesetDialog : public QDialog {
    Q_OBJECT
public:
    FramesetDialog(Platform &platform, ColourPicker *picker, QWidget *parent = nullptr);

    static constexpr const char *kMissingDivision = "You must specify rows/cols and their sizes!";

    // Shows the dialog; gives the element of OK, nothing after Cancel or the close box.
    std::optional<QString> ask();

private slots:
    void FormActivate();
    void pickBorderColour();
    void acceptFrameset();
    void cancel();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *noteLabel = nullptr;
    QCheckBox *frameBorderBox = nullptr;
    QLabel *frameSpacingLabel = nullptr;
    SpinEdit *frameSpacingEdit = nullptr;
    QLabel *frameSpacingUnitLabel = nullptr;
    QLabel *borderColourLabel = nullptr;
    ColorSwatch *borderColourSwatch = nullptr;
    QPushButton *setBorderColourButton = nullptr;
    QLabel *borderLabel = nullptr;
    SpinEdit *borderEdit = nullptr;
    QLabel *borderUnitLabel = nullptr;
    QComboBox *divisionBox = nullptr;
    QLineEdit *sizesEdit = nullptr;
    QPushButton *cancelButton = nullptr;
    QPushButton *okButton = nullptr;

    QString m_framesetTag;
    Platform &m_platform;
    ColourPicker *m_picker;
};

} // namespace velbrook
