// Any answer of a LibreTranslate server, to a translation or to the question of its languages,
// gives a sound reading or one failure, never both, and the key shows nowhere.

#include "FuzzAnswer.h"
#include "LibreTranslateCheck.h"
#include "LibreTranslateEngine.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QString key = QStringLiteral("fuzz-server-key-51ab");
    static const TLibreTranslateEngine engine(
        TLibreTranslateOptions{QStringLiteral("http://127.0.0.1:5000"), key});
    const TFuzzAnswer fuzz = FuzzAnswer(data, size);
    if (!IsSoundReading(engine.Read(fuzz.Answer, fuzz.ChunkCount, 0), fuzz.ChunkCount, key))
        std::abort();

    const TServerLanguagesCheck check = ReadServerLanguages(fuzz.Answer);
    if (check.Ok() != fuzz.Answer.IsSuccess() && check.Ok())
        std::abort(); // a refusal is never a list of languages
    const TServerLanguages& languages = check.Languages;
    if (!check.Ok() && (!languages.Codes.isEmpty() || languages.EnglishToFrench))
        std::abort();
    if (languages.EnglishToFrench && languages.Codes.isEmpty())
        std::abort();
    return 0;
}
