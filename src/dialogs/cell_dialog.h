// TForm9: the dialog of a table's header cells, rows and data cells. The command names the
// element and the dialog's caption; the dialog completes the start tag with the chosen attributes
// and its ">". Every field starts afresh at each showing. Colours come from the colour picker,
// images from the image dialog. It never touches the editor.
#pragma once

#include <QDialog>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velbrook {

class ColorSwatch;
class Platform;
class SpinEdit;
class TForm4;
class TForm6;

// One of the three elements the dialog serves.
struct TableElement {
    const char *start;       // the bare start of the start tag, "<td"
    const char *caption;     // the dialog's caption
    bool spansAndSizes;      // whether spans, width and height can be given
    const char *end;         // the end tag, "</td>"
};

inline constexpr TableElement kHeaderCell{"<th", "Table header", true, "</th>"};
inline constexpr TableElement kRow{"<tr", "Add row", false, "</tr>"};
inline constexpr TableElement kDataCell{"<td", "Add cell", true, "</td>"};

// What "Add" reads. Texts go into the tag exactly as typed, without quotes.
struct CellChoice {
    int colspan = 1;
    int rowspan = 1;
    int width = 0;
    int height = 0;
    QString verticalAlignment;
    QString horizontalAlignment;
    QString colorText; // the picked colour with its quotes; empty for none
    QString image;
};

// The attributes of the choice and the closing ">": spans above 1, sizes above 0, texts when
// not empty.
QString buildCellAttributes(const CellChoice &choice);

class TForm9 : public QDialog {
    Q_OBJECT
public:
    TForm9(Platform &platform, TForm4 *imageDialog, TForm6 *picker, QWidget *parent = nullptr);

    // The start tag: its bare start set by Prepare, completed by "Add" or "Add default",
    // emptied by Cancel and the close box.
    QString CellOpenTag;

    QLabel *Label1 = nullptr;
    SpinEdit *SpinEdit1 = nullptr; // colspan
    QLabel *Label4 = nullptr;
    ColorSwatch *Panel1 = nullptr;
    QPushButton *Button4 = nullptr; // colour "Set"
    QLabel *Label2 = nullptr;
    SpinEdit *SpinEdit2 = nullptr; // rowspan
    QLabel *Label5 = nullptr;
    QLineEdit *Edit2 = nullptr;     // background image
    QPushButton *Button5 = nullptr; // image "Set"
    QFrame *Bevel1 = nullptr;
    QLabel *Label8 = nullptr;
    SpinEdit *SpinEdit3 = nullptr; // cell width
    QLabel *Label9 = nullptr;
    SpinEdit *SpinEdit4 = nullptr; // cell height
    QFrame *Bevel2 = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *Label3 = nullptr;
    QComboBox *ComboBox1 = nullptr; // vertical alignment
    QLabel *Label6 = nullptr;
    QComboBox *ComboBox2 = nullptr; // horizontal alignment
    QPushButton *Button3 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button1 = nullptr;

    // Readies the dialog for the element: the bare start of its tag, the caption, and whether
    // the span and size fields can be used.
    void Prepare(const TableElement &element);

public slots:
    void FormActivate();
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
