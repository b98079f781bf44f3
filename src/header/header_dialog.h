// TForm12: the document header dialog. It collects the head items of a page (title, meta tags,
// base URL, style sheet, refresh) and its body attributes (background image, five colours) and
// keeps what OK confirms in the header fields. Its boxes and swatches keep their contents from
// one showing to the next. It never touches the editor.
#pragma once

#include "header/header_fields.h"

#include <QDialog>
#include <array>
#include <functional>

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

class TForm12 : public QDialog, public HeaderFields {
    Q_OBJECT
public:
    TForm12(Platform &platform, TForm6 *colourPicker, TForm4 *imageDialog, QWidget *parent = nullptr);

    static constexpr const char *kStyleSheetFilter = "Style sheets|*.css|All files|*.*";

    // Edit header gives the page's own values before the dialog is shown: they go into the
    // boxes, the colour swatches and the body colours at once, and into the refresh inputs
    // at the next showing (which otherwise start at 0 and empty).
    void ShowValues(const HeaderValues &values);
    // What the boxes, swatches and refresh inputs hold: after OK, what the user confirmed. An
    // empty box is an empty value here, while the fields keep their earlier values.
    HeaderValues BoxValues() const;

    // The full path of the page being edited, asked when a local style sheet is picked; a path
    // without a folder (the "Untitled" of a page never saved) means the page has none.
    std::function<QString()> DocumentPath = [] { return QString(); };

    QLabel *Label10 = nullptr;
    QLineEdit *Edit5 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QLabel *Label11 = nullptr;
    QLineEdit *Edit6 = nullptr;
    QLabel *Label12 = nullptr;
    QLineEdit *Edit7 = nullptr;
    QPushButton *Button14 = nullptr;
    QLabel *Label13 = nullptr;
    SpinEdit *SpinEdit1 = nullptr;
    QLineEdit *Edit8 = nullptr;
    QFrame *Bevel1 = nullptr;
    QLabel *Label4 = nullptr;
    QLineEdit *Edit4 = nullptr;
    QPushButton *Button3 = nullptr;
    QLabel *Label5 = nullptr;
    ColorSwatch *Panel1 = nullptr;
    QPushButton *Button4 = nullptr;
    QPushButton *Button9 = nullptr;
    QLabel *Label6 = nullptr;
    ColorSwatch *Panel2 = nullptr;
    QPushButton *Button5 = nullptr;
    QPushButton *Button10 = nullptr;
    QLabel *Label7 = nullptr;
    ColorSwatch *Panel3 = nullptr;
    QPushButton *Button6 = nullptr;
    QPushButton *Button11 = nullptr;
    QLabel *Label8 = nullptr;
    ColorSwatch *Panel4 = nullptr;
    QPushButton *Button7 = nullptr;
    QPushButton *Button12 = nullptr;
    QLabel *Label9 = nullptr;
    ColorSwatch *Panel5 = nullptr;
    QPushButton *Button8 = nullptr;
    QPushButton *Button13 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button1 = nullptr;

public slots:
    void FormActivate();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();
    void Button10Click();
    void Button11Click();
    void Button12Click();
    void Button13Click();
    void Button14Click();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // One body colour: its swatch, the field it fills and the attribute it writes.
    struct ColourRow {
        ColorSwatch *swatch;
        QString HeaderFields::*field;
        const char *attribute;
    };
    void SetColour(const ColourRow &row);
    void ClearColour(const ColourRow &row);
    void ShowColour(const ColourRow &row, const QString &value);
    QString ColourValue(const ColourRow &row) const;

    Platform &m_platform;
    TForm6 *m_colourPicker;
    TForm4 *m_imageDialog;
    // Text, background, link, active link and visited link, as the Set and Clear buttons go.
    std::array<ColourRow, 5> m_colourRows{};
    // The refresh the next showing puts into its inputs.
    int m_shownRefreshSeconds = 0;
    QString m_shownRefreshUrl;
};

} // namespace velbrook
