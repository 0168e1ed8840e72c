// Any answer to a DeepL request, however broken, gives the translations of every text sent or
// one failure, never both; the texts come out as sent, pass the output filter, and the key
// shows nowhere.

#include "DeepLEngine.h"
#include "FuzzAnswer.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QString key = QStringLiteral("Fuzz-Key-0c4a1d3e:fx");
    static const TDeepLEngine engine(TDeepLOptions{key});
    const TFuzzAnswer fuzz = FuzzAnswer(data, size);
    const TEngineReading reading = engine.Read(fuzz.Answer, fuzz.ChunkCount, 0);
    if (!IsSoundReading(reading, fuzz.ChunkCount, key))
        std::abort();
    if (reading.Failure && fuzz.Answer.Status == 456 &&
        reading.Failure->Kind != TFailureKind::QuotaExceeded)
        std::abort();
    return 0;
}
