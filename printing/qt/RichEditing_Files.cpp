// The rich-text editors' documents: new, load, save as and save the selection, with the save question;
// the HTML export, pictures, drops and paste special.
#include "printing/qt/RichEditing.h"

#include "foundation/DSysUtil_Files.h" // AppDir
#include "foundation/FlagScope.h"
#include "foundation/SIGLIB_CodePage.h"
#include "foundation/qt/QtLoops.h"
#include "foundation/qt/RtfText.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Utf8.h"  // AppendXmlText
#include "shell/DMainPom.h" // AppTitle
#include "shell/ShellDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>
#include <QTextBlock>
#include <QStringDecoder>
#include <QTextDocumentFragment>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

namespace tarvo {

namespace {

// Moves documents between files, the clipboard and a rich-text editor. Loading takes RTF or plain
// text by content and fills the editor inside ReplaceWholeText; saving writes RTF, plain text or
// HTML in one WriteFileAtomic call. The document's modified flag ties the operations together:
// ConfirmSaveChanges reads it before the text may be discarded, loading and a finished save clear
// it, and OpenDocument sets it again. So each of these must touch the flag after the text has been
// changed or written, not before.
const char* const SaveFilter = "Rich Text soubory (*.RTF);;textové soubory (*.TXT)";
// The unsigned 32-bit product is 268,435,456 and still fits; a factor of 4096u would wrap to 0
// before being widened. The message in LoadDocumentFile spells out the same limit, so change both
// together.
constexpr uintmax_t MaxDocumentBytes = 256u * 1024 * 1024;

// A plain text file is UTF-8 when it decodes as such, else in the program's 8-bit code page.
QString PlainText(const std::string& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The byte array only borrows the string's memory, which is enough because the decoding ends
    // within this statement. The decoder works when its result is converted to QString, so
    // hasError can be asked only afterwards.
    const QString text = utf8(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return utf8.hasError() ? QString::fromStdString(AnsiToUtf8(bytes)) : text;
}

// Text for HTML: the markup characters escaped, line breaks as BR.
std::string HtmlText(const QString& text) {
    std::string out;
    // A line separator is a soft break inside one paragraph. Splitting comes before escaping so
    // that the BR tags are not escaped themselves; an empty text gives one empty piece and so an
    // empty result.
    const QStringList lines = text.split(QChar::LineSeparator);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += "<BR>";
        platform::AppendXmlText(out, lines[i].toStdString());
    }
    return out;
}

// One run: SPAN with its colour, size and family inside B, I, U and STRIKE.
std::string HtmlRun(const QTextDocument& doc, const QTextFragment& fragment) {
    const QTextCharFormat f = fragment.charFormat();
    // What the run's own format leaves unset is taken from the document's default font, so size
    // and family are written even for text that was never formatted.
    const QFont font = f.font().resolve(doc.defaultFont());
    const QBrush fore = f.foreground();
    const QColor color = f.hasProperty(QTextFormat::ForegroundBrush) && fore.style() != Qt::NoBrush
                             ? fore.color()
                             : QColor(Qt::black);
    const std::pair<bool, const char*> tags[] = {{font.bold(), "B"},
                                                 {font.italic(), "I"},
                                                 {UnderlineKindOf(f) != TRtfUnderline::None, "U"},
                                                 {font.strikeOut(), "STRIKE"}};
    std::string open, close;
    for (const auto& [on, tag] : tags)
        if (on) {
            open += std::string("<") + tag + ">";
            // Opening tags are appended and closing tags put in front, which keeps them nested:
            // bold italic text gives <B><I> before the SPAN and </I></B> after it.
            close = std::string("</") + tag + ">" + close;
        }
    const std::string style =
        platform::Format("color:#%.2x%.2x%.2x;font-size:%dpt;font-family:%s",
                         {color.red(), color.green(), color.blue(),
                          static_cast<int>(std::lround(font.pointSizeF())), HtmlText(font.family())});
    return open + "<SPAN style=\"" + style + "\">" + HtmlText(fragment.text()) + "</SPAN>" + close;
}

// Each paragraph a P, a bulleted one an LI (in a UL), with its alignment; UTF-8 as the head says.
std::string DocumentToHtml(const QTextDocument& doc, const std::string& title) {
    std::string out = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<HTML><HEAD>\n"
                      "<META http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n<TITLE>" +
                      HtmlText(QString::fromStdString(title)) + "</TITLE>\n</HEAD><BODY>\n";
    static const char* const alignments[] = {"left", "right", "center", "justify"};
    bool inList = false;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const bool bullet = b.textList() != nullptr;
        // The UL tag is written only where list membership changes from one paragraph to the next,
        // so neighbouring list paragraphs share one UL.
        if (bullet != inList)
            out += bullet ? "<UL>\n" : "</UL>\n";
        inList = bullet;
        const char* tag = bullet ? "LI" : "P";
        // The clamp keeps the index within the four names whatever the paragraph holds: 5 would
        // come out as "justify".
        out += platform::Format("<%s style=\"text-align:%s\">",
                                {tag, alignments[std::clamp(ParagraphOf(b.blockFormat()).Alignment, 0, 3)]});
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (!it.fragment().charFormat().isImageFormat())
                out += HtmlRun(doc, it.fragment());
        out += platform::Format("</%s>\n", {tag});
    }
    // A document that ends inside a list has no later paragraph to close the UL.
    if (inList)
        out += "</UL>\n";
    return out + "</BODY></HTML>\n";
}

// "Vložit &jinak": the forms the clipboard offers, one to choose.
std::optional<int> ChoosePasteForm(QWidget* owner, const QStringList& forms) {
    QDialog dialog(owner);
    dialog.setWindowTitle(QString::fromUtf8("Vložit jinak"));
    auto* list = new QListWidget(&dialog);
    list->addItems(forms);
    list->setCurrentRow(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Cancel)->setText("Storno");
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addWidget(buttons);
    if (ExecDialog(dialog) != QDialog::Accepted || list->currentRow() < 0)
        return std::nullopt;
    return list->currentRow();
}

} // namespace

TFileDialogSpec TRichEditing::DialogSpec(const char* filter) const {
    TFileDialogSpec spec;
    spec.Filter = filter;
    spec.InitialDir = FInitialDir;
    return spec;
}

// True means the caller may discard the text: it was unchanged, the answer was No, or it was Yes
// and the save went through. Cancel, or any other answer, gives false, and callers must then leave
// the document alone.
bool TRichEditing::ConfirmSaveChanges() {
    bool go = true;
    if (Editor->document()->isModified()) {
        const TModalResult answer = ShellDialogs().MessageDlg(
            &FWindow, SaveQuestionCaption(), platform::Format("Uložit změny do %s?", {FFileName}),
            TMsgDlgType::mtConfirmation, mbYes | mbNo | mbCancel);
        go = answer == mrNo || (answer == mrYes && SaveAsked());
    }
    Editor->setFocus();
    return go;
}

// Yes goes on only once the text is saved: a cancelled save-as keeps it.
bool TRichEditing::SaveAsked() {
    FileSave();
    return !Editor->document()->isModified();
}

std::string TRichEditing::SaveQuestionCaption() const {
    return AppTitle();
}

// Changes to the whole text go through here so that FProtectChanging is raised while the callback
// runs.
void TRichEditing::ReplaceWholeText(const std::function<void()>& replace) {
    const TFlagScope allowed(FProtectChanging);
    replace();
}

// Gives the name to write to, or nothing when the user declines to overwrite. The question is
// asked only when an extension is added, because the dialog knew just the name as typed: "report"
// may be free while "report.rtf" exists.
std::optional<std::string> TRichEditing::SaveName(const std::string& chosen, const char* extension) {
    const std::string name = chosen + extension;
    if (*extension && platform::FileExists(name) &&
        ShellDialogs().MessageDlg(&FWindow, AppTitle(),
                                  platform::Format("%s již existuje.\nChcete jej nahradit?", {name}),
                                  TMsgDlgType::mtConfirmation, mbYes | mbNo) != mrYes)
        return std::nullopt;
    return name;
}

void TRichEditing::LoadDocumentFile(const std::string& fileName) {
    std::error_code ec;
    // On failure file_size returns the largest possible value, so without the test of ec a missing
    // file would be reported as too large. Such a file goes on to ReadWholeFile instead.
    if (std::filesystem::file_size(fileName, ec) > MaxDocumentBytes && !ec)
        throw platform::Exception(platform::Format("Soubor %s je větší než 256 MiB", {fileName}));
    LoadDocument(platform::ReadWholeFile(fileName));
}

void TRichEditing::LoadDocument(const std::string& bytes) {
    ReplaceWholeText([&] {
        if (IsRtfText(bytes))
            RtfToDocument(bytes, *Editor->document());
        else
            Editor->setPlainText(PlainText(bytes));
    });
    Editor->setFocus();
    // Filling the editor can mark the document as changed, so the flag is cleared only after the
    // replacement.
    Editor->document()->setModified(false);
    StatusPanels[1]->clear();
}

void TRichEditing::FileNew() {
    if (!ConfirmSaveChanges())
        return;
    SetDocumentName("Bezejména");
    ReplaceWholeText([this] { Editor->clear(); });
    Editor->document()->setModified(false);
    Editor->setReadOnly(false);
    StatusPanels[1]->clear();
    // Typing in the new document starts from a format that holds only the editor's own font.
    QTextCharFormat f;
    f.setFont(Editor->font());
    Editor->setCurrentCharFormat(f);
    SelectionChange();
}

// The name stays "Bezejména" and the text counts as changed, so that saving asks for a name.
void TRichEditing::OpenDocument(const char* filter, const std::function<void(const std::string&)>& load) {
    if (!ConfirmSaveChanges())
        return;
    const auto choice = ShellDialogs().OpenFiles(DialogSpec(filter), false);
    if (!choice || choice->Files.empty())
        return;
    load(choice->Files.front());
    Editor->setReadOnly(choice->ReadOnly);
    // Must follow the load, since LoadDocument clears the flag. If load throws, neither the
    // read-only state nor the flag is touched here.
    Editor->document()->setModified(true);
}

// A name without an extension gets the chosen filter's: ".rtf" (rich text) or ".txt" (plain text);
// with one given, rich text is written.
void TRichEditing::FileSaveAs() {
    const auto choice = ShellDialogs().SaveFileChoice(DialogSpec(SaveFilter));
    if (!choice)
        return;
    bool plain = false;
    const char* extension = "";
    if (platform::ExtractFileExt(choice->FileName).empty()) {
        // The index counts from 0, so 1 is the second entry of SaveFilter, and reordering that
        // string would break this. "letter" with the text filter gives "letter.txt" in plain text,
        // with the first one "letter.rtf".
        plain = choice->FilterIndex == 1;
        extension = plain ? ".txt" : ".rtf";
    }
    const auto named = SaveName(choice->FileName, extension);
    if (!named)
        return;
    const std::string& name = *named;
    // The write comes before the new name and the cleared flag: if it throws, the document keeps
    // its old name and still counts as changed. SaveAsked relies on that flag.
    platform::WriteFileAtomic(name, plain ? Editor->toPlainText().toStdString()
                                          : DocumentToRtf(*Editor->document()));
    SetDocumentName(name);
    Editor->document()->setModified(false);
    StatusPanels[1]->clear();
    Editor->setFocus();
}

// Only a part of the text is written, so the document's name and modified flag stay as they were.
void TRichEditing::FileSaveSelected() {
    const auto choice = ShellDialogs().SaveFileChoice(DialogSpec(SaveFilter));
    if (!choice)
        return;
    const auto name =
        SaveName(choice->FileName, platform::ExtractFileExt(choice->FileName).empty() ? ".rtf" : "");
    if (!name)
        return;
    platform::WriteFileAtomic(*name, Editor->SelectionToRtf());
    UpdateUndoCaptions();
    Editor->setFocus();
}

void TRichEditing::FileExportHtml() {
    TFileDialogSpec spec = DialogSpec("HTML dokument (*.HTML *.HTM)");
    spec.Title = "Kam uložit exportované HTML?";
    spec.DefaultExt = "HTML";
    if (const auto name = ShellDialogs().SaveFileName(spec)) {
        platform::WriteFileAtomic(*name,
                                  DocumentToHtml(*Editor->document(), platform::ExtractFileName(FFileName)));
        UpdateUndoCaptions();
    }
}

// "Vložit &obrázek": the picture goes through the clipboard, as a paste.
void TRichEditing::InsertPicture() {
    TFileDialogSpec spec = DialogSpec("Obrázky (*.png *.jpg *.jpeg *.bmp *.gif)");
    const auto name = ShellDialogs().OpenFileName(spec);
    if (!name)
        return;
    QImage image;
    // The picture is loaded before the clipboard is touched, so an unreadable file leaves the
    // clipboard's contents in place.
    if (!image.load(QString::fromStdString(*name)))
        throw platform::Exception(platform::Format("Obrázek %s nelze načíst", {*name}));
    QApplication::clipboard()->setImage(image);
    Editor->NextStep(TUndoKind::Paste);
    Editor->paste();
    Editor->NextStep(TUndoKind::Unknown);
    Editor->setFocus();
}

// One file replaces the document (after the save question); of several, the pictures go in after the
// selection, which then covers them too. Other files are passed over: nothing is embedded.
void TRichEditing::InsertDroppedFiles(const std::vector<std::string>& files) {
    if (files.empty())
        return;
    if (files.size() == 1) {
        FWindow.activateWindow();
        FWindow.raise();
        if (ConfirmSaveChanges())
            LoadDocumentFile(files.front());
        return;
    }
    // With positions 4 to 6 selected and two pictures dropped, they go in at 6 and 7, and the
    // selection ends up as 4 to 8.
    QTextCursor c = Editor->textCursor();
    const int s = c.selectionStart();
    int e = c.selectionEnd();
    // The edit block makes all the inserted pictures a single step to undo.
    c.beginEditBlock();
    for (const std::string& file : files) {
        QImage image;
        if (platform::DirectoryExists(file) || !image.load(QString::fromStdString(file)))
            continue;
        const QUrl name(QString::fromStdString("file:" + file));
        // The image format refers to the picture by name only, so the resource must be registered
        // under the same name.
        Editor->document()->addResource(QTextDocument::ImageResource, name, image);
        // Setting the position also drops the cursor's selection; otherwise insertImage would
        // replace the selected text.
        c.setPosition(e);
        QTextImageFormat f;
        f.setName(name.toString());
        f.setWidth(image.width());
        f.setHeight(image.height());
        c.insertImage(f);
        ++e;
    }
    c.endEditBlock();
    c.setPosition(s);
    c.setPosition(e, QTextCursor::KeepAnchor);
    Editor->setTextCursor(c);
}

// The clipboard's forms are copied before the dialog: the clipboard may change while it is open.
void TRichEditing::EditPasteSpecial() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data)
        return;
    const std::string rtf = data->data(RtfMimeType).toStdString();
    const QString html = data->hasHtml() ? data->html() : QString();
    const QString text = data->hasText() ? data->text() : QString();
    const QImage picture = data->hasImage() ? qvariant_cast<QImage>(data->imageData()) : QImage();
    enum TForm { fRtf, fHtml, fText, fPicture };
    std::vector<TForm> forms;
    QStringList names;
    // Both lists grow together, so a row in the dialog is also an index into forms. With only
    // plain text and a picture on the clipboard, row 1 means fPicture.
    const auto offer = [&](bool has, TForm form, const char* name) {
        if (has) {
            forms.push_back(form);
            names << QString::fromUtf8(name);
        }
    };
    offer(!rtf.empty(), fRtf, "Formátovaný text (RTF)");
    offer(!html.isEmpty(), fHtml, "Formátovaný text (HTML)");
    offer(!text.isEmpty(), fText, "Neformátovaný text");
    offer(!picture.isNull(), fPicture, "Obrázek");
    if (forms.empty())
        return;
    const auto chosen = ChoosePasteForm(&FWindow, names);
    // Whether editing is allowed is asked only after a choice, so a refused edit inserts nothing
    // and starts no undo step.
    if (chosen && Editor->MayEdit()) {
        Editor->NextStep(TUndoKind::Paste);
        QTextCursor c = Editor->textCursor();
        switch (forms[static_cast<size_t>(*chosen)]) {
        case fRtf:
            Editor->InsertRtf(rtf);
            break;
        case fHtml:
            // The document is passed along so that resources named in the HTML can be looked up in
            // it.
            c.insertFragment(QTextDocumentFragment::fromHtml(html, Editor->document()));
            break;
        case fText:
            c.insertText(text);
            break;
        case fPicture:
            c.insertImage(picture);
            break;
        }
        Editor->NextStep(TUndoKind::Unknown);
    }
    Editor->setFocus();
}

} // namespace tarvo
