// The frame dialog. It composes one "<frame ...>" tag for a page shown inside a
// frameset: the page's file, scrolling, margins, frame border, border colour, resizing and name.
// Frame border, "No resizing" and the margins stay as left from one showing to the next; the
// colour, the file, the name and the scrolling start afresh.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velbrook {

class ColorSwatch;
class Platform;
class RadioGroup;
class SpinEdit;
class ColourPicker;

// What the dialog's OK reads from its controls.
struct FrameChoice {
    QString colorText; // the picked colour with its quotes; empty for none
    bool frameBorder = false;
    int scrolling = 2; // 0 yes, 1 no, 2 auto
    QString file;
    int marginWidth = 0;
    int marginHeight = 0;
    bool noResize = false;
    QString name;
};

// "<frame ...>"; empty without a file.
QString buildFrameTag(const FrameChoice &choice);

class FrameDialog : public QDialog {
    Q_OBJECT
public:
    FrameDialog(Platform &platform, ColourPicker *picker, QWidget *parent = nullptr);

    static constexpr const char *kMissingFile = "You must enter a filename!";
    static constexpr const char *kFileFilter = "HTML files|*.html;*.htm|Text files|*.txt|All files|*.*";

    // Shows the dialog; gives the tag of OK, nothing after Cancel or the close box.
    std::optional<QString> ask();
    // The full path of the page being edited, asked when a page is picked; a path without a
    // folder (the "Untitled" of a page never saved) means the page has none.
    std::function<QString()> DocumentPath = [] { return QString(); };

private slots:
    void FormActivate();
    void pickBorderColour();
    void pickFile();
    void acceptFrame();
    void cancel();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *borderColourLabel = nullptr;
    ColorSwatch *borderColourSwatch = nullptr;
    QPushButton *setBorderColourButton = nullptr;
    RadioGroup *scrollingGroup = nullptr;
    QLabel *fileLabel = nullptr;
    QLineEdit *fileEdit = nullptr;
    QPushButton *setFileButton = nullptr;
    QLabel *nameLabel = nullptr;
    QLineEdit *nameEdit = nullptr;
    QLabel *marginLabel = nullptr;
    QCheckBox *frameBorderBox = nullptr;
    QLabel *marginWidthLabel = nullptr;
    SpinEdit *marginWidthEdit = nullptr;
    QCheckBox *noResizeBox = nullptr;
    QLabel *marginHeightLabel = nullptr;
    SpinEdit *marginHeightEdit = nullptr;
    QPushButton *cancelButton = nullptr;
    QPushButton *okButton = nullptr;

    QString m_frameTag;
    Platform &m_platform;
    ColourPicker *m_picker;
};

} // namespace velbrook
