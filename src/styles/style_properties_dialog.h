// TForm17: the style properties dialog. A selector and declarations gathered from five pages of
// style properties ("Add" lists one line per filled field) make one style rule, StyleRule.
// Colours come from the colour picker, images from the image dialog. It never touches the editor.
#pragma once

#include "styles/style_markup.h"

#include <QDialog>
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
class TForm4;
class TForm6;

class TForm17 : public QDialog {
    Q_OBJECT
public:
    TForm17(Platform &platform, TForm6 *colourPicker, TForm4 *imageDialog, QWidget *parent = nullptr);

    static constexpr const char *kNoTagMessage = "You must enter a tag";

    // The rule of an OK in the showing that just ended; emptied by Cancel and the close box.
    QString StyleRule;

    QLabel *LabelTag = nullptr;
    QLineEdit *EditTag = nullptr;
    QTabWidget *PageControl1 = nullptr;

    // Font
    QWidget *TabSheet1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QComboBox *ComboBox3 = nullptr;
    QComboBox *ComboBox4 = nullptr;
    QPushButton *Button1 = nullptr;

    // Colors and backgrounds
    QWidget *TabSheet2 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QPushButton *BtnPickColor = nullptr;
    QLineEdit *Edit3 = nullptr;
    QPushButton *BtnPickBackGrColor = nullptr;
    QLineEdit *Edit4 = nullptr;
    QPushButton *BtnPickImage = nullptr;
    QComboBox *ComboBox5 = nullptr;
    QComboBox *ComboBox6 = nullptr;
    QComboBox *ComboBox7 = nullptr;
    QPushButton *BtnAddColors = nullptr;

    // Box
    QWidget *TabSheet3 = nullptr;
    QGroupBox *GroupBox1 = nullptr; // Margins
    QLineEdit *Edit9 = nullptr;
    QLineEdit *Edit10 = nullptr;
    QLineEdit *Edit11 = nullptr;
    QLineEdit *Edit12 = nullptr;
    QGroupBox *GroupBox2 = nullptr; // Padding
    QLineEdit *Edit13 = nullptr;
    QLineEdit *Edit14 = nullptr;
    QLineEdit *Edit15 = nullptr;
    QLineEdit *Edit16 = nullptr;
    QGroupBox *GroupBox3 = nullptr; // Border width
    QComboBox *ComboBox12 = nullptr;
    QComboBox *ComboBox13 = nullptr;
    QComboBox *ComboBox14 = nullptr;
    QComboBox *ComboBox15 = nullptr;
    QLineEdit *Edit17 = nullptr;
    QPushButton *Button2 = nullptr;
    QComboBox *ComboBox16 = nullptr;
    QLineEdit *Edit18 = nullptr;
    QLineEdit *Edit19 = nullptr;
    QComboBox *ComboBox17 = nullptr;
    QComboBox *ComboBox18 = nullptr;
    QPushButton *BtnAddBox = nullptr;

    // Classification
    QWidget *TabSheet4 = nullptr;
    QComboBox *ComboBox19 = nullptr;
    QComboBox *ComboBox20 = nullptr;
    QComboBox *ComboBox21 = nullptr;
    QLineEdit *Edit20 = nullptr;
    QPushButton *BtnLocalImage = nullptr;
    QComboBox *ComboBox22 = nullptr;
    QPushButton *BtnAddClass = nullptr;

    // Text
    QWidget *TabSheet5 = nullptr;
    QLineEdit *Edit5 = nullptr;
    QLineEdit *Edit6 = nullptr;
    QComboBox *ComboBox8 = nullptr;
    QComboBox *ComboBox9 = nullptr;
    QComboBox *ComboBox10 = nullptr;
    QComboBox *ComboBox11 = nullptr;
    QLineEdit *Edit7 = nullptr;
    QLineEdit *Edit8 = nullptr;
    QPushButton *BtnAddText = nullptr;

    // The declarations listed so far, one a line.
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *BtnCancel = nullptr;
    QPushButton *BtnOK = nullptr;

    // The list's text: every line ended by "\r\n".
    QString Declarations() const;

public slots:
    void FormActivate();
    void Button1Click();
    void BtnAddColorsClick();
    void BtnAddBoxClick();
    void BtnAddClassClick();
    void BtnAddTextClick();
    void BtnPickColorClick();
    void BtnPickBackGrColorClick();
    void Button2Click();
    void BtnPickImageClick();
    void BtnLocalImageClick();
    void BtnOKClick();
    void BtnCancelClick();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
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
    TForm6 *m_colourPicker;
    TForm4 *m_imageDialog;
    std::vector<StyleField> m_fields[PageCount];
};

} // namespace velbrook
