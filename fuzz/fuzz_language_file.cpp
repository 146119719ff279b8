// The language files: up to three files (the input cut at lines holding only "%%") in the
// folder "strings". Loading gives tables or an ApplicationError, nothing else; every table it
// fills numbers its texts 1, 2, 3, ... and every text found in a table has an id.
#include "FuzzSupport.h"
#include "foundation/ApplicationError.h"
#include "foundation/ApplicationFolder.h"
#include "foundation/Ctranslationcontroller.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString strings = FuzzSupport::Folder(QStringLiteral("strings"));
    ApplicationFolder::SetOverride(FuzzSupport::ScratchFolder());
    const QList<QByteArray> pieces = FuzzSupport::Pieces(FuzzSupport::Bytes(data, size), 3);
    FuzzSupport::WriteFiles(strings, QStringLiteral("lsx"), pieces, 3);

    Ctranslationcontroller::ResetForTests();
    try {
        Ctranslationcontroller::LoadLanguageFiles();
    } catch (const ApplicationError&) {
    }
    for (int language = 0; language < Ctranslationcontroller::LanguageCount; ++language) {
        int expected = 1;
        for (const auto& [id, text] : Ctranslationcontroller::TextsOf(language)) {
            if (id != StringsList::FromNumber(expected++) ||
                Ctranslationcontroller::GetStringIn(id, language) != text ||
                Ctranslationcontroller::FindStringId(text) == StringsList::NoText)
                std::abort();
            Ctranslationcontroller::TranslateText(text);
            Ctranslationcontroller::TranslateTextToBase(text);
        }
    }
    return 0;
}
