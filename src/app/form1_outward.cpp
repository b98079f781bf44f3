// The main window's commands that look outward: printing, the page in the browser, the manual.
#include "app/form1.h"

#include "document/document_file_io.h"
#include "app/manual_location.h"
#include "editor/plus_memo.h"
#include "toolkit/plain_text_printer.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>

namespace velbrook {

void TForm1::Print1Click()
{
    QPrinter printer(QPrinter::HighResolution);
    if (!m_platform.choosePrinter(this, printer))
        return;
    const bool printed = printPlainText(printer, printingFont(PlusMemo1->EditorFont()), PlusMemo1->TabWidth(), PlusMemo1->LineCount(),
                                        [this](int line) { return PlusMemo1->LineText(line); });
    if (!printed) {
        const QString target = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
        showError(m_platform, this, tr("Cannot print to %1").arg(target));
    }
}

void TForm1::Testpageinbrowser1Click()
{
    const QString name = QStringLiteral("testpage.htm");
    // The page as a save writes it, without the stamp. A character its encoding cannot hold
    // goes in as a character reference, which every browser shows, so nothing is asked.
    const std::optional<QByteArray> bytes = Document->FileBytes(UnencodableCharacters::WriteReferences);
    // Written like any save, but never through a link: one planted in a shared folder must not
    // make the preview overwrite the file it names.
    // Beside the page, or for a page never saved where the last picked file was.
    const QString path = QDir(Document->Folder()).absoluteFilePath(name);
    // It holds the page's unsaved text: no one may read it who may not read the page.
    switch (writeDocumentFile(path, bytes.value_or(QByteArray()), SymbolicLinks::Replace, BackupFolder,
                              Document->FilePath())) {
    case WriteResult::CannotCreate:
        showError(m_platform, this, tr("Cannot create file ") + name);
        return;
    case WriteResult::WriteFailed:
        showError(m_platform, this, tr("Stream write error"));
        return;
    case WriteResult::Written:
        break;
    }
    OpenInAssociatedProgram(path);
}

void TForm1::OpenInAssociatedProgram(const QString &path)
{
    if (!m_platform.openInAssociatedProgram(this, path))
        showError(m_platform, this,
                  tr("No program was found to open %1.\nInstall a web browser and the xdg-utils "
                                 "package, which lets Velbrook start it.").arg(path));
}

void TForm1::Manual1Click()
{
    const QString manual = locateManual(ManualFolders);
    if (manual.isEmpty()) {
        showError(m_platform, this,
                  tr("The manual %1 was not found. It belongs in one of these folders:\n%2")
                      .arg(QString::fromLatin1(kManualFileName), ManualFolders.join(QLatin1Char('\n'))));
        return;
    }
    OpenInAssociatedProgram(manual);
}

} // namespace velbrook
