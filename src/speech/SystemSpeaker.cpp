// The system's speaker: Qt TextToSpeech when the build found it, else none.
#include "Speaker.h"

#ifdef RAVOZUV_HAVE_TEXTTOSPEECH
#include "QtSpeaker.h"
#endif

namespace {

// A build without Qt TextToSpeech: no engine, so no Listen.
class TNoSpeaker : public TSpeaker
{
public:
    using TSpeaker::TSpeaker;
    bool Available() const override { return false; }
    void Speak(const QString&, const QString&) override {}
    void Stop() override {}
    bool Speaking() const override { return false; }
};

} // namespace

TSpeaker* MakeSystemSpeaker(QObject* parent)
{
#ifdef RAVOZUV_HAVE_TEXTTOSPEECH
    return new TQtSpeaker(parent);
#else
    return new TNoSpeaker(parent);
#endif
}
