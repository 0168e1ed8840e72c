#pragma once

#include "Engine.h"

// Google's web service as the program was designed to ask it: one GET of
// /translate_a/t?client=o&text=…&sl=…&tl=… with the designed header profile, on a fresh
// connection closed after the answer. A URL holds at most 2000 bytes; longer texts are split.
class TGoogleClassicEngine : public TEngine
{
public:
    static constexpr qsizetype MaxUrlBytes = 2000;

    explicit TGoogleClassicEngine(QByteArray baseUrl = TranslationService::DefaultBaseUrl());

    QString Id() const override;
    TChunkLimit ChunkLimit(const TLanguagePair& languages) const override;
    THttpRequest Request(const QStringList& chunks, const TLanguagePair& languages,
                         int attempt) const override;
    TEngineReading Read(const THttpAnswer& answer, int chunkCount, int attempt) const override;
    // The designed reader's: line breaks as "<br>", escapes left for the fix-ups.
    TTextForm TextForm() const override { return TTextForm::Designed; }

private:
    QByteArray FBaseUrl;
};

// Reads a successful answer of Google's service: the sentences reader over the body decoded as
// UTF-8, in the designed form (escaped CR LF as "<br>") or exactly. Any other answer becomes
// the failure it stands for.
TTranslationResult ReadGoogleAnswer(const THttpAnswer& answer,
                                    TTextForm form = TTextForm::Designed);
