// The document header dialog. It collects the head items of a page (title, meta tags,
// base URL, style sheet, refresh) and its body attributes (background image, five colours) and
// keeps what OK confirms in the header fields, which it hands back. Its boxes and swatches keep
// their contents from one showing to the next. It never touches the editor.
#pragma once

#include "header/header_fields.h"

#include <QDialog>
#include <array>
#include <functional>
#include <optional>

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

class HeaderDialog : public QDialog, private HeaderFields {
    Q_OBJECT
public:
    HeaderDialog(Platform &platform, ColourPicker *colourPicker, ImageDialog *imageDialog, QWidget *parent = nullptr);

    static constexpr const char *kStyleSheetFilter = "Style sheets|*.css|All files|*.*";

    // Shows the dialog with this caption, as New HTML document and Convert text to HTML do;
    // gives the header fields as OK left them, nothing after Cancel or the close box.
    std::optional<HeaderFields> ask(const QString &caption);
    // Shows the dialog with a page's own values, as Edit header does: they go into the boxes,
    // the colour swatches and the body colours, and into the refresh inputs (which otherwise
    // start at 0 and empty). Gives what the boxes, swatches and refresh inputs hold at OK (an
    // empty box is an empty value here, while the fields keep their earlier values), nothing
    // after Cancel or the close box.
    std::optional<HeaderValues> askToEdit(const HeaderValues &values, const QString &caption);

    // The full path of the page being edited, asked when a local style sheet is picked; a path
    // without a folder (the "Untitled" of a page never saved) means the page has none.
    std::function<QString()> DocumentPath = [] { return QString(); };

private slots:
    void FormActivate();
    void acceptHeader();
    void cancel();
    void pickBackgroundImage();
    void setTextColour();
    void setBackgroundColour();
    void setLinkColour();
    void setActiveLinkColour();
    void setVisitedLinkColour();
    void clearTextColour();
    void clearBackgroundColour();
    void clearLinkColour();
    void clearActiveLinkColour();
    void clearVisitedLinkColour();
    void pickStyleSheet();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *titleLabel = nullptr;
    QLineEdit *titleEdit = nullptr;
    QLabel *authorLabel = nullptr;
    QLineEdit *authorEdit = nullptr;
    QLabel *keywordsLabel = nullptr;
    QLineEdit *keywordsEdit = nullptr;
    QLabel *descriptionLabel = nullptr;
    QLineEdit *descriptionEdit = nullptr;
    QLabel *baseUrlLabel = nullptr;
    QLineEdit *baseUrlEdit = nullptr;
    QLabel *styleSheetLabel = nullptr;
    QLineEdit *styleSheetEdit = nullptr;
    QPushButton *localStyleSheetButton = nullptr;
    QLabel *refreshLabel = nullptr;
    SpinEdit *refreshSecondsEdit = nullptr;
    QLineEdit *refreshUrlEdit = nullptr;
    QFrame *bodyDivider = nullptr;
    QLabel *backgroundImageLabel = nullptr;
    QLineEdit *backgroundImageEdit = nullptr;
    QPushButton *setBackgroundImageButton = nullptr;
    QLabel *textColourLabel = nullptr;
    ColorSwatch *textColourSwatch = nullptr;
    QPushButton *setTextColourButton = nullptr;
    QPushButton *clearTextColourButton = nullptr;
    QLabel *backgroundColourLabel = nullptr;
    ColorSwatch *backgroundColourSwatch = nullptr;
    QPushButton *setBackgroundColourButton = nullptr;
    QPushButton *clearBackgroundColourButton = nullptr;
    QLabel *linkColourLabel = nullptr;
    ColorSwatch *linkColourSwatch = nullptr;
    QPushButton *setLinkColourButton = nullptr;
    QPushButton *clearLinkColourButton = nullptr;
    QLabel *activeLinkColourLabel = nullptr;
    ColorSwatch *activeLinkColourSwatch = nullptr;
    QPushButton *setActiveLinkColourButton = nullptr;
    QPushButton *clearActiveLinkColourButton = nullptr;
    QLabel *visitedLinkColourLabel = nullptr;
    ColorSwatch *visitedLinkColourSwatch = nullptr;
    QPushButton *setVisitedLinkColourButton = nullptr;
    QPushButton *clearVisitedLinkColourButton = nullptr;
    QPushButton *cancelButton = nullptr;
    QPushButton *okButton = nullptr;

    void ShowValues(const HeaderValues &values);
    HeaderValues BoxValues() const;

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
    ColourPicker *m_colourPicker;
    ImageDialog *m_imageDialog;
    // Text, background, link, active link and visited link, as the Set and Clear buttons go.
    std::array<ColourRow, 5> m_colourRows{};
    // The refresh the next showing puts into its inputs.
    int m_shownRefreshSeconds = 0;
    QString m_shownRefreshUrl;
};

} // namespace velbrook
