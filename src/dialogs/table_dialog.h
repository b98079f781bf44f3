// The table dialog. It composes the frame of a table: the "<table" start tag with its
// border, background colour, background image and size, an optional caption line, and the end
// tag, each on a line of its own. Every field starts afresh at each showing. Colours come from
// the colour picker, images from the image dialog. It never touches the editor.
#pragma once

#include <QDialog>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velbrook {

class ColorSwatch;
class Platform;
class SpinEdit;
class ImageDialog;
class ColourPicker;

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

class TableDialog : public QDialog {
    Q_OBJECT
public:
    TableDialog(Platform &platform, ImageDialog *imageDialog, ColourPicker *picker, QWidget *parent = nullptr);

    static constexpr const char *kCaption = "Add table";
    static constexpr const char *kDefaultTable = "<table>\r</table>";

    // Shows the dialog; gives the block of OK or "Default Table", nothing after Cancel or the
    // close box.
    std::optional<QString> ask();

private slots:
    void FormActivate();
    void followConstrainSize();
    void acceptTable();
    void cancel();
    void pickColour();
    void pickImage();
    void acceptDefaultTable();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *captionLabel = nullptr;
    QLineEdit *captionEdit = nullptr;
    QCheckBox *constrainSizeBox = nullptr;
    QLabel *colourLabel = nullptr;
    ColorSwatch *colourSwatch = nullptr;
    QPushButton *setColourButton = nullptr;
    QLabel *heightLabel = nullptr;
    SpinEdit *heightEdit = nullptr;
    QLabel *imageLabel = nullptr;
    QLineEdit *imageEdit = nullptr; // background image
    QPushButton *setImageButton = nullptr;
    QLabel *widthLabel = nullptr;
    SpinEdit *widthEdit = nullptr;
    QLabel *borderLabel = nullptr;
    SpinEdit *borderEdit = nullptr;
    QPushButton *defaultTableButton = nullptr;
    QPushButton *cancelButton = nullptr;
    QPushButton *okButton = nullptr;

    QString m_tableTag;
    Platform &m_platform;
    ImageDialog *m_imageDialog;
    ColourPicker *m_picker;
};

} // namespace velbrook
