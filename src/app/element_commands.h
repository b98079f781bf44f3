// The element commands: the dialogs that compose a piece of markup (image, link, table, list,
// font, frame, style, header, ...) and the insertion of what they return into the current page.
// The part owns the dialogs; the window's handlers each make one call to it.
#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace velbrook {

class CellDialog;
class ColourPicker;
class FontDialog;
class FrameDialog;
class FramesetDialog;
class HeaderDialog;
class HorizontalLineDialog;
class HyperlinkDialog;
class ImageDialog;
class ImportStyleSheetDialog;
class ListDialog;
class PageTab;
class Platform;
class SpecialCharacterDialog;
class StylePropertiesDialog;
class TableDialog;
struct TableElement;

class ElementCommands {
    Q_DECLARE_TR_FUNCTIONS(ElementCommands)
public:
    // The dialogs are made as children of `window`, which also owns the messages; `currentPage`
    // names the page the commands act on; `appTitle` goes into new pages' generator line.
    ElementCommands(Platform &platform, QWidget *window, std::function<PageTab *()> currentPage,
                    const QString &appTitle);
    ElementCommands(const ElementCommands &) = delete;
    ElementCommands &operator=(const ElementCommands &) = delete;

    void addImage();
    void addSpacer();
    void addHyperlink();
    void addTable();
    // A header cell, a row or a data cell around the selection.
    void addTableElement(const TableElement &element);
    void addColour();
    void addList();
    void addSpecialCharacter();
    void addFont();
    void setBaseFont();
    void addHorizontalLine();
    void addFrameset();
    void addFrame();
    void importStyleSheet();
    void addStyleProperties();
    void editHeader();
    void convertTextToHtml();
    // The text of a new page from the header dialog, or nothing when it is cancelled.
    std::optional<QString> askNewPage();
    // The colour picker started at `start`; nothing when it is cancelled.
    std::optional<QColor> pickColour(const QColor &start);

private:
    PageTab &page() const { return *m_currentPage(); }

    Platform &m_platform;
    QWidget *m_window;
    std::function<PageTab *()> m_currentPage;
    QString m_appTitle;

    // Made in the program's fixed order, which is the order the accessibility walk finds them.
    HyperlinkDialog *m_hyperlinkDialog = nullptr;
    ImageDialog *m_imageDialog = nullptr;
    ListDialog *m_listDialog = nullptr;
    ColourPicker *m_colourPicker = nullptr;
    HorizontalLineDialog *m_horizontalLineDialog = nullptr;
    TableDialog *m_tableDialog = nullptr;
    CellDialog *m_cellDialog = nullptr;
    SpecialCharacterDialog *m_specialCharacterDialog = nullptr;
    FontDialog *m_fontDialog = nullptr;
    HeaderDialog *m_headerDialog = nullptr;
    FramesetDialog *m_framesetDialog = nullptr;
    FrameDialog *m_frameDialog = nullptr;
    ImportStyleSheetDialog *m_importStyleSheetDialog = nullptr;
    StylePropertiesDialog *m_stylePropertiesDialog = nullptr;
};

} // namespace velbrook
