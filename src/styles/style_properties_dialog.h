// The style properties dialog. A selector and declarations gathered from five pages of
// style properties ("Add" lists one line per filled field) make one style rule.
// Colours come from the colour picker, images from the image dialog. It never touches the editor.
#pragma once

#include "styles/style_markup.h"

#include <QDialog>
#include <optional>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace velbrook {

class Platform;
class ImageDialog;
class ColourPicker;

class StylePropertiesDialog : public QDialog {
    Q_OBJECT
public:
    StylePropertiesDialog(Platform &platform, ColourPicker *colourPicker, ImageDialog *imageDialog,
                          QWidget *parent = nullptr);

    static constexpr const char *kNoTagMessage = "You must enter a tag";

    // Shows the dialog; gives the rule of OK, nothing after Cancel or the close box.
    std::optional<QString> ask();
    // The declarations listed so far, as the list's text: every line ended by "\r\n".
    QString Declarations() const;

private slots:
    void FormActivate();
    void addFont();
    void addColours();
    void addBox();
    void addClassification();
    void addText();
    void pickColour();
    void pickBackgroundColour();
    void pickBorderColour();
    void pickBackgroundImage();
    void pickListStyleImage();
    void acceptRule();
    void cancel();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *tagLabel = nullptr;
    QLineEdit *tagEdit = nullptr;
    QTabWidget *pageTabs = nullptr;

    // Font
    QWidget *fontTab = nullptr;
    QLineEdit *fontFamilyEdit = nullptr;
    QComboBox *fontStyleBox = nullptr;
    QComboBox *fontVariantBox = nullptr;
    QComboBox *fontWeightBox = nullptr;
    QComboBox *fontSizeBox = nullptr;
    QPushButton *addFontButton = nullptr;

    // Colors and backgrounds
    QWidget *colourTab = nullptr;
    QLineEdit *colourEdit = nullptr;
    QPushButton *pickColourButton = nullptr;
    QLineEdit *backgroundColourEdit = nullptr;
    QPushButton *pickBackgroundColourButton = nullptr;
    QLineEdit *backgroundImageEdit = nullptr;
    QPushButton *pickBackgroundImageButton = nullptr;
    QComboBox *backgroundRepeatBox = nullptr;
    QComboBox *backgroundAttachmentBox = nullptr;
    QComboBox *backgroundPositionBox = nullptr;
    QPushButton *addColoursButton = nullptr;

    // Box
    QWidget *boxTab = nullptr;
    QGroupBox *marginsGroup = nullptr;
    QLineEdit *marginTopEdit = nullptr;
    QLineEdit *marginBottomEdit = nullptr;
    QLineEdit *marginLeftEdit = nullptr;
    QLineEdit *marginRightEdit = nullptr;
    QGroupBox *paddingGroup = nullptr;
    QLineEdit *paddingTopEdit = nullptr;
    QLineEdit *paddingBottomEdit = nullptr;
    QLineEdit *paddingLeftEdit = nullptr;
    QLineEdit *paddingRightEdit = nullptr;
    QGroupBox *borderWidthGroup = nullptr;
    QComboBox *borderTopWidthBox = nullptr;
    QComboBox *borderBottomWidthBox = nullptr;
    QComboBox *borderLeftWidthBox = nullptr;
    QComboBox *borderRightWidthBox = nullptr;
    QLineEdit *borderColourEdit = nullptr;
    QPushButton *pickBorderColourButton = nullptr;
    QComboBox *borderStyleBox = nullptr;
    QLineEdit *widthEdit = nullptr;
    QLineEdit *heightEdit = nullptr;
    QComboBox *floatBox = nullptr;
    QComboBox *clearBox = nullptr;
    QPushButton *addBoxButton = nullptr;

    // Classification
    QWidget *classificationTab = nullptr;
    QComboBox *displayBox = nullptr;
    QComboBox *whiteSpaceBox = nullptr;
    QComboBox *listStyleBox = nullptr;
    QLineEdit *listStyleImageEdit = nullptr;
    QPushButton *pickListStyleImageButton = nullptr;
    QComboBox *listStylePositionBox = nullptr;
    QPushButton *addClassificationButton = nullptr;

    // Text
    QWidget *textTab = nullptr;
    QLineEdit *wordSpacingEdit = nullptr;
    QLineEdit *letterSpacingEdit = nullptr;
    QComboBox *textDecorationBox = nullptr;
    QComboBox *verticalAlignmentBox = nullptr;
    QComboBox *textTransformationBox = nullptr;
    QComboBox *textAlignmentBox = nullptr;
    QLineEdit *textIndentationEdit = nullptr;
    QLineEdit *lineHeightEdit = nullptr;
    QPushButton *addTextButton = nullptr;

    // The declarations listed so far, one a line.
    QPlainTextEdit *declarationsList = nullptr;
    QPushButton *cancelButton = nullptr;
    QPushButton *okButton = nullptr;

    // A field of a page and the property it declares.
    struct StyleField {
        QLineEdit *text; // an edit box, or the edit part of a combo box
        const char *property;
        ValueForm form = ValueForm::Plain;
    };
    enum Page { FontPage, ColorsPage, BoxPage, ClassificationPage, TextPage, PageCount };

    void createFontPage();
    void createColorsPage();
    void createBoxPage();
    void createClassificationPage();
    void createTextPage();
    void AddDeclarations(Page page);
    void PickColorText(QLineEdit *box);

    Platform &m_platform;
    ColourPicker *m_colourPicker;
    ImageDialog *m_imageDialog;
    std::vector<StyleField> m_fields[PageCount];
    QString m_rule;
};

} // namespace velbrook
