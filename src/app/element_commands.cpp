/*
 * The insert commands share one path: a dialog is asked, an empty optional means Cancel and ends
 * the command, and otherwise the returned markup goes into the current page's editor after the
 * selection, around it or in its place. The constructor builds the dialogs once and wires them
 * together, so that several share one image dialog and one colour picker. The page is looked up
 * through a callback at each use, so commands and dialogs follow the window from page to page.
 * Commands that touch the page need a current one, since page() dereferences the callback's
 * result.
 */
#include "app/element_commands.h"

#include "app/page_tab.h"
#include "dialogs/cell_dialog.h"
#include "dialogs/frame_dialog.h"
#include "dialogs/frameset_dialog.h"
#include "dialogs/horizontal_line_dialog.h"
#include "dialogs/hyperlink_dialog.h"
#include "dialogs/table_dialog.h"
#include "document/page_document.h"
#include "editor/plus_memo.h"
#include "header/edit_header.h"
#include "header/header_dialog.h"
#include "header/page_skeleton.h"
#include "markup/font_dialog.h"
#include "markup/insertion.h"
#include "markup/list_dialog.h"
#include "markup/special_characters.h"
#include "pickers/colour_picker.h"
#include "pickers/image_dialog.h"
#include "styles/import_dialog.h"
#include "styles/style_markup.h"
#include "styles/style_properties_dialog.h"
#include "toolkit/platform.h"

namespace velbrook {

// The callbacks stored in the dialogs capture this, so this object must outlive any use of the
// dialogs, which are children of the window. A dialog that takes the image dialog or the colour
// picker must be made after it, because it receives the pointer's value at that moment.
ElementCommands::ElementCommands(Platform &platform, QWidget *window, std::function<PageTab *()> currentPage,
                                 const QString &appTitle)
    : m_platform(platform), m_window(window), m_currentPage(std::move(currentPage)), m_appTitle(appTitle)
{
    // Local pages, images and style sheets are referenced from the folder of the page edited.
    const auto documentPath = [this] { return page().document().Path(); };
    m_hyperlinkDialog = new HyperlinkDialog(platform, window);
    m_hyperlinkDialog->DocumentPath = documentPath;
    m_imageDialog = new ImageDialog(platform, window);
    m_imageDialog->DocumentPath = documentPath;
    m_imageDialog->PageFolder = [this] { return page().document().Folder(); };
    // The hyperlink dialog is made before the image dialog, so it gets the pointer here instead of
    // through its constructor.
    m_hyperlinkDialog->imageDialog = m_imageDialog;
    m_listDialog = new ListDialog(platform, window);
    m_colourPicker = new ColourPicker(platform, window);
    m_horizontalLineDialog = new HorizontalLineDialog(platform, m_colourPicker, window);
    m_tableDialog = new TableDialog(platform, m_imageDialog, m_colourPicker, window);
    m_cellDialog = new CellDialog(platform, m_imageDialog, m_colourPicker, window);
    m_specialCharacterDialog = new SpecialCharacterDialog(platform, window);
    m_fontDialog = new FontDialog(platform, m_colourPicker, window);
    m_headerDialog = new HeaderDialog(platform, m_colourPicker, m_imageDialog, window);
    m_headerDialog->DocumentPath = documentPath;
    m_framesetDialog = new FramesetDialog(platform, m_colourPicker, window);
    m_frameDialog = new FrameDialog(platform, m_colourPicker, window);
    m_frameDialog->DocumentPath = documentPath;
    m_importStyleSheetDialog = new ImportStyleSheetDialog(platform, window);
    m_importStyleSheetDialog->DocumentPath = documentPath;
    m_stylePropertiesDialog = new StylePropertiesDialog(platform, m_colourPicker, m_imageDialog, window);
}

void ElementCommands::addImage()
{
    // A cancelled dialog leaves the page as it was, unmodified.
    if (const std::optional<QString> image = m_imageDialog->ask(false))
        AppendAfterSelection(page().editor(), *image);
}

void ElementCommands::addSpacer()
{
    if (const std::optional<QString> spacer = m_imageDialog->ask(true))
        AppendAfterSelection(page().editor(), *spacer);
}

// With "home" selected and the link text left as "home", the link replaces the word; with the text
// changed to "Home page", "home" stays and the link is added after it. With nothing selected and
// an empty link text the two are also equal, so ReplaceSelection runs on an empty selection.
void ElementCommands::addHyperlink()
{
    TPlusMemo &memo = page().editor();
    const std::optional<LinkChoice> link = m_hyperlinkDialog->ask(memo.SelectedText());
    if (!link)
        return;
    // The selected words become the link when they are still its text; otherwise they stay and
    // the link follows them.
    if (memo.SelectedText() == link->text)
        memo.ReplaceSelection(buildLinkTag(*link));
    else
        AppendAfterSelection(memo, buildLinkTag(*link));
}

void ElementCommands::addTable()
{
    if (const std::optional<QString> table = m_tableDialog->ask())
        AppendAfterSelection(page().editor(), *table);
}

// Only the start tag comes from the dialog; the end tag is the fixed one of the element passed in.
void ElementCommands::addTableElement(const TableElement &element)
{
    // Wraps the selection in the element that the cell dialog completes; nothing after Cancel.
    if (const std::optional<QString> startTag = m_cellDialog->ask(element))
        WrapSelection(page().editor(), *startTag, QLatin1String(element.end));
}

void ElementCommands::addColour()
{
    // Only red, green and blue go into the markup; any alpha of the picked colour is dropped.
    if (const std::optional<QColor> colour = m_colourPicker->ask())
        AppendAfterSelection(page().editor(), quotedColor(colour->red(), colour->green(), colour->blue()));
}

void ElementCommands::addList()
{
    // The start tag follows the selection and the end tag starts the next line.
    if (const std::optional<ListTags> tags = m_listDialog->ask())
        AppendAfterSelection(page().editor(), tags->open + QLatin1Char('\r') + tags->close);
}

void ElementCommands::addSpecialCharacter()
{
    if (const std::optional<QString> references = m_specialCharacterDialog->ask())
        AppendAfterSelection(page().editor(), *references);
}

// Shares its dialog with setBaseFont; the mode passed to it tells the two apart, and only this one
// has an end tag to put behind the selection.
void ElementCommands::addFont()
{
    if (const std::optional<QString> font = m_fontDialog->ask(FontDialog::Mode::Font))
        WrapSelection(page().editor(), *font, QStringLiteral("</font>"));
}

void ElementCommands::setBaseFont()
{
    // A base font has no end tag.
    if (const std::optional<QString> baseFont = m_fontDialog->ask(FontDialog::Mode::Basefont))
        AppendAfterSelection(page().editor(), *baseFont);
}

void ElementCommands::addHorizontalLine()
{
    if (const std::optional<QString> rule = m_horizontalLineDialog->ask())
        AppendAfterSelection(page().editor(), *rule);
}

void ElementCommands::addFrameset()
{
    if (const std::optional<QString> frameset = m_framesetDialog->ask())
        AppendAfterSelection(page().editor(), *frameset);
}

void ElementCommands::addFrame()
{
    if (const std::optional<QString> frame = m_frameDialog->ask())
        AppendAfterSelection(page().editor(), *frame);
}

void ElementCommands::importStyleSheet()
{
    if (const std::optional<QString> sheet = m_importStyleSheetDialog->ask())
        AppendAfterSelection(page().editor(), importRule(*sheet));
}

void ElementCommands::addStyleProperties()
{
    // The rule takes the place of the selection; a cancelled dialog changes nothing.
    if (const std::optional<QString> rule = m_stylePropertiesDialog->ask())
        page().editor().ReplaceSelection(*rule);
}

void ElementCommands::editHeader()
{
    TPlusMemo &memo = page().editor();
    // The whole head is read, wherever the caret is; the dialog shows the page's own values.
    const PageHead pageHead = ReadPageHead(memo);
    const HeadModel &head = pageHead.head;
    if (const QString note = unreadableItemsMessage(head); !note.isEmpty())
        m_platform.message(m_window, MessageKind::Information, tr("Edit header"), note, MessageButtons::Ok);
    const std::optional<HeaderValues> values = m_headerDialog->askToEdit(head.values, tr("Edit header"));
    if (!values)
        return;
    // The edits are worked out against pageHead.text and applied with that same text, so their
    // positions agree with it. The page must not change between ReadPageHead and ApplyTextEdits.
    const HeaderEdits edits = headerEdits(pageHead.text, head, *values);
    ApplyTextEdits(memo, pageHead.text, edits.edits);
    if (!edits.unplaced.isEmpty())
        m_platform.message(m_window, MessageKind::Information, tr("Edit header"),
                           unplacedItemsMessage(edits.unplaced), MessageButtons::Ok);
}

// Replaces the whole page: SelectAll runs first, so SelectedText is the full text and
// ReplaceSelection overwrites all of it. Both rely on the selection still standing when the dialog
// returns.
void ElementCommands::convertTextToHtml()
{
    TPlusMemo &memo = page().editor();
    memo.SelectAll();
    const std::optional<HeaderFields> fields = m_headerDialog->ask(tr("Convert text to HTML"));
    // Cancel leaves the whole text selected.
    if (!fields)
        return;
    // The text is escaped before the pre tags are joined on, so that the tags themselves are not
    // escaped.
    const QString body = QStringLiteral("<pre>") + escapeText(memo.SelectedText()) + QStringLiteral("</pre>");
    memo.ReplaceSelection(pageSkeleton(*fields, m_appTitle, body));
}

// Returns text without changing the current page; the body is empty where convertTextToHtml passes
// the escaped text.
std::optional<QString> ElementCommands::askNewPage()
{
    const std::optional<HeaderFields> fields = m_headerDialog->ask(tr("New HTML document"));
    if (!fields)
        return std::nullopt;
    return pageSkeleton(*fields, m_appTitle, QString());
}

std::optional<QColor> ElementCommands::pickColour(const QColor &start)
{
    return m_colourPicker->ask(start);
}

} // namespace velbrook
