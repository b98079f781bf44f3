/*
 * Builds the header form and moves values between its widgets, the inherited header fields and a
 * HeaderValues. ask() shows the form as it was left and returns a copy of the fields; askToEdit()
 * first loads a page's values and returns what the form then holds. Both block in showModal(),
 * during which the show event sets up the refresh inputs and acceptHeader() copies the boxes into
 * the fields. Colours take another path: a table of five rows ties swatch, field and attribute
 * name together, and their fields change as soon as a colour is set, cleared or loaded.
 */
#include "header/header_dialog.h"

#include "header/head_model.h"
#include "header/page_skeleton.h"
#include "pickers/colour_picker.h"
#include "pickers/image_picker.h"
#include "toolkit/color_swatch.h"
#include "toolkit/dialog_controls.h"
#include "toolkit/file_names.h"
#include "toolkit/keyboard_focus.h"
#include "toolkit/platform.h"
#include "toolkit/spin_edit.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velbrook {

using namespace controls;

namespace {

// Body colour attributes have room for 20 characters.
constexpr int kColourAttrCapacity = 20;

// The parent given to the constructor owns the swatch, so the caller must not delete it. A swatch
// carries no caption of its own, hence the accessible name.
ColorSwatch *swatch(const char *name, const QString &accessibleName, QWidget *parent)
{
    auto *result = new ColorSwatch(parent);
    result->setObjectName(QLatin1String(name));
    result->setAccessibleName(accessibleName);
    return result;
}

} // namespace

HeaderDialog::HeaderDialog(Platform &platform, ColourPicker *colourPicker, ImageDialog *imageDialog, QWidget *parent)
    : QDialog(parent), m_platform(platform), m_colourPicker(colourPicker), m_imageDialog(imageDialog)
{
    setObjectName(QStringLiteral("headerDialog"));
    // A starting caption; ask() and askToEdit() replace it before each showing.
    setWindowTitle(tr("New HTML document"));
    // An explicit list of hints replaces the platform's default title bar, so the window can be
    // minimized and closed but gets no maximize button. Setting flags hides a visible window, so
    // this belongs here, before the first showing.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    // Created top to bottom, so Tab goes through the controls in the order they are shown.
    titleLabel = label(tr("&Title:"), "titleLabel", this);
    titleEdit = lineEdit("titleEdit", titleLabel, this);
    authorLabel = label(tr("&Author:"), "authorLabel", this);
    authorEdit = lineEdit("authorEdit", authorLabel, this);
    keywordsLabel = label(tr("&Keywords"), "keywordsLabel", this);
    keywordsEdit = lineEdit("keywordsEdit", keywordsLabel, this);
    descriptionLabel = label(tr("&Description:"), "descriptionLabel", this);
    descriptionEdit = lineEdit("descriptionEdit", descriptionLabel, this);
    baseUrlLabel = label(tr("&Base URL"), "baseUrlLabel", this);
    baseUrlEdit = lineEdit("baseUrlEdit", baseUrlLabel, this);
    styleSheetLabel = label(tr("&Stylesheet"), "styleSheetLabel", this);
    styleSheetEdit = lineEdit("styleSheetEdit", styleSheetLabel, this);
    localStyleSheetButton = nonAutoDefaultButton(tr("Local &file"), "localStyleSheetButton", this);
    refreshLabel = label(tr("&Refresh"), "refreshLabel", this);
    refreshSecondsEdit = spinEdit("refreshSecondsEdit", refreshLabel, this);
    refreshSecondsEdit->setValue(0);
    refreshSecondsEdit->setMinimumWidth(80);
    refreshUrlEdit = lineEdit("refreshUrlEdit", nullptr, this);
    // The row's label is tied to the seconds input, so the address box has no label and needs a
    // name of its own.
    refreshUrlEdit->setAccessibleName(tr("Refresh URL"));
    bodyDivider = rule("bodyDivider", this);
    backgroundImageLabel = label(tr("Background &image: "), "backgroundImageLabel", this);
    backgroundImageEdit = lineEdit("backgroundImageEdit", backgroundImageLabel, this);
    setBackgroundImageButton = nonAutoDefaultButton(tr("Set"), "setBackgroundImageButton", this);
    setBackgroundImageButton->setAccessibleName(tr("Set background image"));

    // A colour row's label leads to its Set button; the buttons say which colour they change.
    const auto colourRow = [this](QLabel *&rowLabel, const char *labelName, const QString &caption,
                                  ColorSwatch *&rowSwatch, const char *swatchName, QPushButton *&set,
                                  const char *setName, QPushButton *&clear, const char *clearName) {
        // Works on a copy because remove() changes the string in place. "Te&xt color:" becomes
        // "Text color" for the swatch, and lower-cased it gives "Set text color" and "Clear text
        // color" for the buttons.
        const QString name = QString(caption).remove(QLatin1Char('&')).remove(QLatin1Char(':'));
        rowLabel = label(caption, labelName, this);
        rowSwatch = swatch(swatchName, name, this);
        set = nonAutoDefaultButton(tr("Set"), setName, this);
        set->setAccessibleName(tr("Set ") + name.toLower());
        rowLabel->setBuddy(set);
        clear = nonAutoDefaultButton(tr("Clear"), clearName, this);
        clear->setAccessibleName(tr("Clear ") + name.toLower());
    };
    colourRow(textColourLabel, "textColourLabel", tr("Te&xt color:"), textColourSwatch, "textColourSwatch",
              setTextColourButton, "setTextColourButton", clearTextColourButton, "clearTextColourButton");
    colourRow(backgroundColourLabel, "backgroundColourLabel", tr("Back&ground color:"), backgroundColourSwatch,
              "backgroundColourSwatch", setBackgroundColourButton, "setBackgroundColourButton",
              clearBackgroundColourButton, "clearBackgroundColourButton");
    colourRow(linkColourLabel, "linkColourLabel", tr("&Link color"), linkColourSwatch, "linkColourSwatch",
              setLinkColourButton, "setLinkColourButton", clearLinkColourButton, "clearLinkColourButton");
    colourRow(activeLinkColourLabel, "activeLinkColourLabel", tr("Acti&ve link color"), activeLinkColourSwatch,
              "activeLinkColourSwatch", setActiveLinkColourButton, "setActiveLinkColourButton",
              clearActiveLinkColourButton, "clearActiveLinkColourButton");
    colourRow(visitedLinkColourLabel, "visitedLinkColourLabel", tr("Visit&ed link color"), visitedLinkColourSwatch,
              "visitedLinkColourSwatch", setVisitedLinkColourButton, "setVisitedLinkColourButton",
              clearVisitedLinkColourButton, "clearVisitedLinkColourButton");
    // Filled after the colourRow calls because it copies the swatch pointers they create. The
    // order is a contract: ShowValues(), BoxValues() and the Set and Clear slots address rows by
    // index. Each attribute text starts with a space and ends with an equals sign, so a field is
    // this text followed by the value, and ColourValue() cuts off exactly this length.
    m_colourRows = {{{textColourSwatch, &HeaderFields::TextColorAttr, " text="},
                     {backgroundColourSwatch, &HeaderFields::BgColorAttr, " bgcolor="},
                     {linkColourSwatch, &HeaderFields::LinkColorAttr, " link="},
                     {activeLinkColourSwatch, &HeaderFields::ALinkColorAttr, " alink="},
                     {visitedLinkColourSwatch, &HeaderFields::VLinkColorAttr, " vlink="}}};

    cancelButton = nonAutoDefaultButton(tr("Cancel"), "cancelButton", this);
    okButton = nonAutoDefaultButton(tr("OK"), "okButton", this);
    // Makes Enter in a text box press OK.
    okButton->setDefault(true);

    connect(okButton, &QPushButton::clicked, this, &HeaderDialog::acceptHeader);
    connect(cancelButton, &QPushButton::clicked, this, &HeaderDialog::cancel);
    connect(setBackgroundImageButton, &QPushButton::clicked, this, &HeaderDialog::pickBackgroundImage);
    connect(setTextColourButton, &QPushButton::clicked, this, &HeaderDialog::setTextColour);
    connect(setBackgroundColourButton, &QPushButton::clicked, this, &HeaderDialog::setBackgroundColour);
    connect(setLinkColourButton, &QPushButton::clicked, this, &HeaderDialog::setLinkColour);
    connect(setActiveLinkColourButton, &QPushButton::clicked, this, &HeaderDialog::setActiveLinkColour);
    connect(setVisitedLinkColourButton, &QPushButton::clicked, this, &HeaderDialog::setVisitedLinkColour);
    connect(clearTextColourButton, &QPushButton::clicked, this, &HeaderDialog::clearTextColour);
    connect(clearBackgroundColourButton, &QPushButton::clicked, this, &HeaderDialog::clearBackgroundColour);
    connect(clearLinkColourButton, &QPushButton::clicked, this, &HeaderDialog::clearLinkColour);
    connect(clearActiveLinkColourButton, &QPushButton::clicked, this, &HeaderDialog::clearActiveLinkColour);
    connect(clearVisitedLinkColourButton, &QPushButton::clicked, this, &HeaderDialog::clearVisitedLinkColour);
    connect(localStyleSheetButton, &QPushButton::clicked, this, &HeaderDialog::pickStyleSheet);

    // A grid of four columns: label, two columns for the input, and a button. Inputs without a
    // button span columns 1 to 3. The counter is advanced with the last widget of a row, so a
    // widget added to a row must go before that increment.
    auto *layout = new QGridLayout(this);
    int row = 0;
    // Spelling out the first pair fixes the element type, so the braced entries after it need not
    // name it.
    for (auto [rowLabel, box] : {std::pair{titleLabel, titleEdit},
                                 {authorLabel, authorEdit},
                                 {keywordsLabel, keywordsEdit},
                                 {descriptionLabel, descriptionEdit},
                                 {baseUrlLabel, baseUrlEdit}}) {
        layout->addWidget(rowLabel, row, 0);
        layout->addWidget(box, row++, 1, 1, 3);
    }
    layout->addWidget(styleSheetLabel, row, 0);
    layout->addWidget(styleSheetEdit, row, 1, 1, 2);
    layout->addWidget(localStyleSheetButton, row++, 3);
    // Seconds and address share one grid cell area through a nested layout; the stretch of 1 gives
    // spare width to the address.
    auto *refresh = new QHBoxLayout;
    refresh->addWidget(refreshSecondsEdit);
    refresh->addWidget(refreshUrlEdit, 1);
    layout->addWidget(refreshLabel, row, 0);
    layout->addLayout(refresh, row++, 1, 1, 3);
    layout->addWidget(bodyDivider, row++, 0, 1, 4);
    layout->addWidget(backgroundImageLabel, row, 0);
    layout->addWidget(backgroundImageEdit, row, 1, 1, 2);
    layout->addWidget(setBackgroundImageButton, row++, 3);
    // Same order as m_colourRows, so the rows on screen match the indexes used elsewhere. The loop
    // below leaves row one past the last colour: the colours take rows 9 to 13 and the buttons
    // land on row 14.
    const std::array<std::array<QWidget *, 4>, 5> colourWidgets{
        {{textColourLabel, textColourSwatch, setTextColourButton, clearTextColourButton},
         {backgroundColourLabel, backgroundColourSwatch, setBackgroundColourButton, clearBackgroundColourButton},
         {linkColourLabel, linkColourSwatch, setLinkColourButton, clearLinkColourButton},
         {activeLinkColourLabel, activeLinkColourSwatch, setActiveLinkColourButton, clearActiveLinkColourButton},
         {visitedLinkColourLabel, visitedLinkColourSwatch, setVisitedLinkColourButton, clearVisitedLinkColourButton}}};
    for (const auto &widgets : colourWidgets) {
        for (int column = 0; column < 4; ++column)
            layout->addWidget(widgets[column], row, column);
        ++row;
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    buttons->addWidget(okButton);
    layout->addLayout(buttons, row, 0, 1, 4);
    layout->setColumnStretch(1, 1);
    // Ties the dialog to its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(420);
}

// Runs inside showModal(), after ask() or askToEdit() has prepared the form and before the user
// can type. Anything FormActivate() sets therefore overrides what was in those inputs before.
void HeaderDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
    focusFirstInput(this);
}

void HeaderDialog::FormActivate()
{
    // The refresh lasts for one use; everything else is where the last use left it. Only a
    // page's own refresh, given for this showing, is shown.
    refreshSecondsEdit->setValue(m_shownRefreshSeconds);
    refreshSecondsEdit->setMinimumWidth(80);
    refreshUrlEdit->setText(m_shownRefreshUrl);
    // The values are used up here, so a later ask() opens with 0 and an empty address instead of
    // the last edited page's refresh.
    m_shownRefreshSeconds = 0;
    m_shownRefreshUrl.clear();
    // acceptHeader() writes this field only when there is an address. Without the clear, an OK
    // with an empty address would hand back the tag from an earlier use.
    HeaderRefresh.clear();
}

std::optional<HeaderFields> HeaderDialog::ask(const QString &caption)
{
    setWindowTitle(caption);
    if (m_platform.showModal(this) != QDialog::Accepted)
        return std::nullopt;
    // Copies just the HeaderFields part of the dialog, so later showings do not alter what the
    // caller holds. The base is private, which is why the conversion has to happen in a member.
    return static_cast<const HeaderFields &>(*this);
}

std::optional<HeaderValues> HeaderDialog::askToEdit(const HeaderValues &values, const QString &caption)
{
    // Must come before showModal(), since the show event consumes the refresh values stored here.
    ShowValues(values);
    setWindowTitle(caption);
    if (m_platform.showModal(this) != QDialog::Accepted)
        return std::nullopt;
    // Read from the form and not from the fields: an emptied title box has to come back as an
    // empty title, which headerEdits() treats as a removal, while the field would still hold the
    // old title.
    return BoxValues();
}

void HeaderDialog::ShowValues(const HeaderValues &values)
{
    titleEdit->setText(values.title);
    authorEdit->setText(values.author);
    keywordsEdit->setText(values.keywords);
    descriptionEdit->setText(values.description);
    baseUrlEdit->setText(values.base);
    styleSheetEdit->setText(values.styleSheet);
    backgroundImageEdit->setText(values.background);
    // Stored instead of written to the inputs, because FormActivate() overwrites both inputs when
    // the dialog appears.
    m_shownRefreshSeconds = values.refreshSeconds;
    m_shownRefreshUrl = values.refreshUrl;
    // Must list the colours in the order of m_colourRows; the loop pairs them by index.
    const std::array<const QString *, 5> colours{&values.textColor, &values.bgColor, &values.linkColor,
                                                 &values.aLinkColor, &values.vLinkColor};
    for (size_t row = 0; row < m_colourRows.size(); ++row)
        ShowColour(m_colourRows[row], *colours[row]);
}

HeaderValues HeaderDialog::BoxValues() const
{
    HeaderValues values;
    values.title = titleEdit->text();
    values.author = authorEdit->text();
    values.keywords = keywordsEdit->text();
    values.description = descriptionEdit->text();
    values.base = baseUrlEdit->text();
    values.styleSheet = styleSheetEdit->text();
    // Taken even when the address is empty, unlike in acceptHeader(): 30 seconds without an
    // address gives refreshSeconds 30 here but no HeaderRefresh tag.
    values.refreshSeconds = refreshSecondsEdit->value();
    values.refreshUrl = refreshUrlEdit->text();
    values.background = backgroundImageEdit->text();
    // Colours come from the fields, not the swatches, because a swatch cannot show a value that
    // QColor does not recognise.
    values.textColor = ColourValue(m_colourRows[0]);
    values.bgColor = ColourValue(m_colourRows[1]);
    values.linkColor = ColourValue(m_colourRows[2]);
    values.aLinkColor = ColourValue(m_colourRows[3]);
    values.vLinkColor = ColourValue(m_colourRows[4]);
    return values;
}

// A page's colour, written as the page has it ("red", "#f00"), fills the field as Set would
// with the value in quotes; the swatch shows it when it names a colour.
void HeaderDialog::ShowColour(const ColourRow &row, const QString &value)
{
    // A page without this colour must also wipe the field, or a colour left from an earlier
    // showing would be returned by BoxValues() as this page's own.
    if (value.isEmpty()) {
        ClearColour(row);
        return;
    }
    const QString quoted = attributeValueText(value, u'"');
    // Stored at full length, without the cut that SetColour() makes, so the page's own value comes
    // back whole. For the text row, #f00 is stored as text="#f00" with a space in front.
    this->*row.field = QLatin1String(row.attribute) + quoted;
    // An unrecognised value only blanks the swatch. The field keeps it, so pressing OK without
    // touching the colour returns the page's text unchanged.
    const QColor colour = QColor::fromString(value);
    if (colour.isValid())
        row.swatch->setColor(colour, quoted);
    else
        row.swatch->clearColor();
}

// The colour of a field without its attribute name and quotes; empty when none is set.
QString HeaderDialog::ColourValue(const ColourRow &row) const
{
    // Undoes ShowColour(): the text row's prefix is 6 characters, leaving "#f00" in quotes, and
    // the next step leaves #f00. An empty field stays empty, as mid() past the end gives an empty
    // string.
    QString value = (this->*row.field).mid(qsizetype(qstrlen(row.attribute)));
    // Strips one matching pair of quotes. The size check keeps a lone quote character from
    // counting as both ends, which would ask sliced() for a negative length.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        value = value.sliced(1, value.size() - 2);
    return value;
}

// Copies the boxes into the fields that ask() returns. Colours are absent because SetColour(),
// ClearColour() and ShowColour() have already written theirs.
void HeaderDialog::acceptHeader()
{
    // An emptied box leaves its field as an earlier OK set it.
    const auto take = [](const QLineEdit *box, QString &field, const QString &prefix = QString()) {
        if (!box->text().isEmpty())
            field = prefix + box->text();
    };
    take(authorEdit, HeaderAuthor);
    take(keywordsEdit, HeaderKeywords);
    take(descriptionEdit, HeaderDescription);
    take(backgroundImageEdit, BackgroundAttr, QStringLiteral(" background="));
    take(titleEdit, HeaderTitle);
    take(baseUrlEdit, HeaderBase);
    take(styleSheetEdit, HeaderStyleSheet);
    if (!refreshUrlEdit->text().isEmpty())
        HeaderRefresh = refreshTag(refreshSecondsEdit->value(), refreshUrlEdit->text());
    // Comes last: it ends the modal showing, after which ask() copies the fields.
    accept();
}

// Goes through the override below, so the button leaves the same way as Escape. It restores
// neither boxes nor fields; the callers simply return nothing.
void HeaderDialog::cancel()
{
    reject();
}

void HeaderDialog::reject()
{
    // Cancel, Escape and the close box.
    QDialog::reject();
}

// Fills the box; BackgroundAttr follows when acceptHeader() reads it, whereas a picked colour is
// stored at once.
void HeaderDialog::pickBackgroundImage()
{
    PickImageInto(m_imageDialog, backgroundImageEdit);
}

void HeaderDialog::SetColour(const ColourRow &row)
{
    // A pick that reports false leaves the field alone. The limit counts the attribute name too:
    // the bgcolor prefix uses 9 of the 20 characters, leaving 11 for the colour text, enough for a
    // quoted #ff0000 at 9.
    if (PickColorInto(*m_colourPicker, *row.swatch))
        this->*row.field = (QLatin1String(row.attribute) + row.swatch->colorText()).left(kColourAttrCapacity);
}

void HeaderDialog::ClearColour(const ColourRow &row)
{
    // Swatch and field are cleared together, since BoxValues() reads the field and would otherwise
    // return a colour no longer shown.
    row.swatch->clearColor();
    (this->*row.field).clear();
}

// The indexes here and in the slots below must follow the order of m_colourRows.
void HeaderDialog::setTextColour() { SetColour(m_colourRows[0]); }
void HeaderDialog::setBackgroundColour() { SetColour(m_colourRows[1]); }
void HeaderDialog::setLinkColour() { SetColour(m_colourRows[2]); }
void HeaderDialog::setActiveLinkColour() { SetColour(m_colourRows[3]); }
void HeaderDialog::setVisitedLinkColour() { SetColour(m_colourRows[4]); }
void HeaderDialog::clearTextColour() { ClearColour(m_colourRows[0]); }
void HeaderDialog::clearBackgroundColour() { ClearColour(m_colourRows[1]); }
void HeaderDialog::clearLinkColour() { ClearColour(m_colourRows[2]); }
void HeaderDialog::clearActiveLinkColour() { ClearColour(m_colourRows[3]); }
void HeaderDialog::clearVisitedLinkColour() { ClearColour(m_colourRows[4]); }

void HeaderDialog::pickStyleSheet()
{
    // An empty path means nothing was chosen, and the box keeps its text. DocumentPath is called
    // at each pick, not remembered, so it must hold a callable function; its default reports an
    // empty path.
    const QString path = m_platform.openFileName(this, tr(kStyleSheetFilter));
    if (!path.isEmpty())
        styleSheetEdit->setText(localReference(path, DocumentPath()));
}

} // namespace velbrook
