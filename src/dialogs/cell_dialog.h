// The dialog of a table's header cells, rows and data cells. The command names the
// element and the dialog's caption; the dialog completes the start tag with the chosen attributes
// and its ">". Every field starts afresh at each showing. Colours come from the colour picker,
// images from the image dialog. It never touches the editor.
#pragma once

#include <QDialog>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velbrook {

class ColorSwatch;
class Platform;
class SpinEdit;
class ImageDialog;
class ColourPicker;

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

class CellDialog : public QDialog {
    Q_OBJECT
public:
    CellDialog(Platform &platform, ImageDialog *imageDialog, ColourPicker *picker, QWidget *parent = nullptr);

    // Shows the dialog for the element; gives its start tag as "Add" or "Add default" completes
    // it, nothing after Cancel or the close box.
    std::optional<QString> ask(const TableElement &element);

private slots:
    void FormActivate();
    void acceptCell();
    void cancel();
    void acceptDefaultCell();
    void pickColour();
    void pickImage();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *colspanLabel = nullptr;
    SpinEdit *colspanEdit = nullptr;
    QLabel *colourLabel = nullptr;
    ColorSwatch *colourSwatch = nullptr;
    QPushButton *setColourButton = nullptr;
    QLabel *rowspanLabel = nullptr;
    SpinEdit *rowspanEdit = nullptr;
    QLabel *imageLabel = nullptr;
    QLineEdit *imageEdit = nullptr; // background image
    QPushButton *setImageButton = nullptr;
    QFrame *sizesDivider = nullptr;
    QLabel *widthLabel = nullptr;
    SpinEdit *widthEdit = nullptr;
    QLabel *heightLabel = nullptr;
    SpinEdit *heightEdit = nullptr;
    QFrame *alignmentDivider = nullptr;
    QLabel *alignmentLabel = nullptr;
    QLabel *verticalAlignmentLabel = nullptr;
    QComboBox *verticalAlignmentBox = nullptr;
    QLabel *horizontalAlignmentLabel = nullptr;
    QComboBox *horizontalAlignmentBox = nullptr;
    QPushButton *addDefaultButton = nullptr;
    QPushButton *cancelButton = nullptr;
    QPushButton *addButton = nullptr;

    // Readies the dialog for the element: the bare start of its tag, the caption, and whether
    // the span and size fields can be used.
    void Prepare(const TableElement &element);

    QString m_openTag;
    Platform &m_platform;
    ImageDialog *m_imageDialog;
    ColourPicker *m_picker;
};

} // namespace velbrook
