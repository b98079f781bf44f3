// TForm14: the frame dialog. It composes one "<frame ...>" tag for a page shown inside a
// frameset: the page's file, scrolling, margins, frame border, border colour, resizing and name.
// Frame border, "No resizing" and the margins stay as left from one showing to the next; the
// colour, the file, the name and the scrolling start afresh.
#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velbrook {

class ColorSwatch;
class Platform;
class RadioGroup;
class SpinEdit;
class TForm6;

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

class TForm14 : public QDialog {
    Q_OBJECT
public:
    TForm14(Platform &platform, TForm6 *picker, QWidget *parent = nullptr);

    static constexpr const char *kMissingFile = "You must enter a filename!";
    static constexpr const char *kFileFilter = "HTML files|*.html;*.htm|Text files|*.txt|All files|*.*";

    // The tag of the last OK; emptied by Cancel and the close box.
    QString FrameTag;
    // The full path of the page being edited, asked when a page is picked; a path without a
    // folder (the "Untitled" of a page never saved) means the page has none.
    std::function<QString()> DocumentPath = [] { return QString(); };

    QLabel *Label1 = nullptr;
    ColorSwatch *Panel1 = nullptr;
    QPushButton *Button3 = nullptr;
    RadioGroup *RadioGroup1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QPushButton *Button4 = nullptr;
    QLabel *Label6 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QLabel *Label3 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QLabel *Label4 = nullptr;
    SpinEdit *SpinEdit1 = nullptr;
    QCheckBox *CheckBox2 = nullptr;
    QLabel *Label5 = nullptr;
    SpinEdit *SpinEdit2 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button1 = nullptr;

public slots:
    void FormActivate();
    void Button3Click();
    void Button4Click();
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
