#pragma once

#include "logic/analysis/ModelProviderType.h"

#include <QString>

// What the settings and the panel's help tell about where a prompt goes, from the settings of the
// moment: nowhere with the on-device provider (there is none here), or the Ollama server at the
// configured address, which stays on this computer only when that address is a loopback one.

// The privacy note of the analysis settings and the panel's help.
QString analysisPrivacyText(ModelProviderType provider, const QString& ollamaBaseURL);
// The footer under the provider picker.
QString modelProviderFooterText(ModelProviderType provider, const QString& ollamaBaseURL);
