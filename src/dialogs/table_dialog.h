// TForm8: the table dialog. It composes the frame of a table: the "<table" start tag with its
// border, background colour, background image and size, an optional caption line, and the end
// tag, each on a line of its own. Every field starts afresh at each showing. Colours come from
// the colour picker, images from the image dialog. It never touches the editor.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velbrook {

class ColorSwatch;
class Platform;
class SpinEdit;
class TForm4;
class TForm6;

// What OK reads. Texts go into the block exactly as typed.
struct TableChoice {
    QString caption;
    int border = 0;
    QString colorText; // the picked colour with its quotes; empty for none
    QString image;
    bool constrainSize = false; // height and width count only when this is set
    int height = 0;
    int width = 0;
};

// "<table ...>\r" + optional "<caption>...</caption>\r" + "</table>"; "\r" is a line break.
QString buildTableTag(const TableChoice &choice);

class TForm8 : public QDialog {
    Q_OBJECT
public:
    TForm8(Platform &platform, TForm4 *imageDialog, TForm6 *picker, QWidget *parent = nullptr);

    static constexpr const char *kCaption = "Add table";
    static constexpr const char *kDefaultTable = "<table>\r</table>";

    // The block of the last OK or "Default Table" in this showing; emptied at each showing.
    QString TableTag;

    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr; // caption
    QCheckBox *CheckBox1 = nullptr;
    QLabel *Label4 = nullptr;
    ColorSwatch *Panel1 = nullptr;
    QPushButton *Button3 = nullptr; // colour "Set"
    QLabel *Label6 = nullptr;
    SpinEdit *SpinEdit2 = nullptr; // height
    QLabel *Label5 = nullptr;
    QLineEdit *Edit4 = nullptr;     // background image
    QPushButton *Button4 = nullptr; // image "Set"
    QLabel *Label7 = nullptr;
    SpinEdit *SpinEdit3 = nullptr; // width
    QLabel *Label3 = nullptr;
    SpinEdit *SpinEdit1 = nullptr; // border
    QPushButton *Button5 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button1 = nullptr;

public slots:
    void FormActivate();
    void CheckBox1Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    Platform &m_platform;
    TForm4 *m_imageDialog;
    TForm6 *m_picker;
};

} // namespace velbrook
