// Any answer of a model server, streamed or not, to a translation or to the question of its
// models, gives a sound reading or one failure, never both, and the key shows nowhere.

#include "FuzzAnswer.h"
#include "ModelServerCheck.h"
#include "ModelServerEngine.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QString key = QStringLiteral("fuzz-model-key-7c3e");
    static const TModelServerEngine engine(TModelServerOptions{
        QStringLiteral("http://127.0.0.1:11434/v1"), QStringLiteral("llama3.2"), key});
    // A model server gets one chunk per request.
    TFuzzAnswer fuzz = FuzzAnswer(data, size);
    fuzz.ChunkCount = 1;
    const TEngineReading reading = engine.Read(fuzz.Answer, 1, 0);
    if (!IsSoundReading(reading, 1, key))
        std::abort();
    if (reading.Failure &&
        reading.Failure->ServerAddress != QLatin1String("http://127.0.0.1:11434/v1"))
        std::abort();

    // The stream itself: a translation only when [DONE] came, and never with a problem.
    const TModelStream stream = ReadModelStream(fuzz.Answer.Body);
    if (!stream.Problem.isEmpty() && (stream.Done || stream.Error))
        std::abort();
    if (stream.Error && stream.Done)
        std::abort();
    if (fuzz.Answer.IsSuccess() && !reading.Failure && !stream.Done)
        std::abort();

    const TModelListCheck check = ReadModelList(fuzz.Answer);
    if (check.Ok() && !fuzz.Answer.IsSuccess())
        std::abort(); // a refusal is never a list of models
    if (!check.Ok() && !check.Models.isEmpty())
        std::abort();
    for (const QString& model : check.Models) {
        if (model.isEmpty() || model.size() > MaxServerTextLength || check.Models.count(model) != 1)
            std::abort();
    }
    return 0;
}
