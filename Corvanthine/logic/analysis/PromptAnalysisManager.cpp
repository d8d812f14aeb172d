/*
 * Runs at most one prompt analysis at a time. analyzePrompt marks the manager busy, builds a
 * provider from the current settings (or the installed factory) and sends it the fixed system
 * prompt and the user message. The provider's callback lands in handleAnswer, which decodes a text
 * answer or turns a provider error into an ApiError through fail, frees the provider once its
 * stack has unwound, clears the busy flag and only then delivers the outcome. Decoding cuts the
 * answer with cleanJSONResponse, rejects text without a UTF-8 form and hands the rest to
 * PromptAnalysis::fromJson.
 */
#include "logic/analysis/PromptAnalysisManager.h"

#include "logic/analysis/OllamaModelProvider.h"
#include "logic/analysis/OnDeviceModelProvider.h"
#include "logic/log/LogHelpers.h"
#include "logic/log/Logger.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"
#include "logic/toasts/ToastManager.h"

#include <QNetworkAccessManager>
#include <QTextBoundaryFinder>

using Arg = LogArgument;

namespace {

// Log lines show at most this many user-perceived characters of an answer; the "..." after them is
// written whether or not anything was cut.
constexpr int loggedPrefixLength = 200;
const QString codeFence = QStringLiteral("```");

// The first `count` user-perceived characters of `text` (all of it when shorter).
QString graphemePrefix(const QString& text, int count) {
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int taken = 0; taken < count; ++taken) {
        end = boundaries.toNextBoundary();
        // -1 means no boundary is left, so the text has fewer than count characters and is
        // returned whole; with count 0 the loop never runs and the result is empty.
        if (end < 0)
            return text;
    }
    return text.left(end);
}

// A line feed that is a character of its own: the LF of a CR LF pair is part of one character with
// its CR, and so is no line feed here.
qsizetype firstLineFeed(const QString& text) {
    // Each hit preceded by CR is passed over and the search goes on after it. For
    // "```json\r\n{...}\n```" the LF at index 8 is skipped and the one before the closing fence is
    // returned; text whose only breaks are CR LF gives -1.
    for (qsizetype index = text.indexOf(QLatin1Char('\n')); index >= 0;
         index = text.indexOf(QLatin1Char('\n'), index + 1)) {
        if (index == 0 || text.at(index - 1) != QLatin1Char('\r'))
            return index;
    }
    return -1;
}

// Text read from JSON may hold a lone surrogate ("\ud800"), which has no UTF-8 form.
bool hasUtf8Form(const QString& text) {
    for (qsizetype index = 0; index < text.size(); ++index) {
        const QChar unit = text.at(index);
        if (unit.isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate())
            ++index;
        else if (unit.isSurrogate())
            return false;
    }
    return true;
}

} // namespace

QString PromptAnalysisManager::AnalysisError::localizedDescription() const {
    // InvalidResponse leaves the switch and gets the parse-failure text below, which also serves
    // any kind value outside the three cases.
    switch (kind) {
    case Case::ApiError:
        return QStringLiteral("Analysis failed: ") + cause;
    case Case::AlreadyAnalyzing:
        return QStringLiteral("An analysis is already in progress");
    case Case::InvalidResponse:
        break;
    }
    return QStringLiteral("Failed to parse the analysis response");
}

// A network manager made here is parented to this object and dies with it. One passed in stays the
// caller's and must outlive the manager. The Ollama timeout is the provider's default until
// setOllamaTransferTimeout changes it.
PromptAnalysisManager::PromptAnalysisManager(UserDefaults& defaults, ToastManager& toasts,
                                             QNetworkAccessManager* network, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_toasts(toasts)
    , m_network(network ? network : new QNetworkAccessManager(this))
    , m_ollamaTransferTimeout(OllamaModelProvider::defaultTransferTimeout) {}

PromptAnalysisManager::~PromptAnalysisManager() = default;

ModelProviderType PromptAnalysisManager::selectedProvider() const {
    return selectedModelProvider(m_defaults);
}

QString PromptAnalysisManager::ollamaBaseURL() const {
    return m_defaults.stringValue(SettingsKeys::ollamaBaseURL, SettingsDefaults::ollamaBaseURL);
}

QString PromptAnalysisManager::ollamaModel() const {
    return m_defaults.stringValue(SettingsKeys::ollamaModel, SettingsDefaults::ollamaModel);
}

std::unique_ptr<ModelProvider> PromptAnalysisManager::makeProvider() const {
    const ModelProviderType type = selectedProvider();
    // An installed factory takes over for both provider types and gets the type read from
    // settings; the Ollama address, model and timeout are then not applied here.
    if (m_providerFactory)
        return m_providerFactory(type);
    if (type == ModelProviderType::Ollama) {
        auto provider = std::make_unique<OllamaModelProvider>(ollamaBaseURL(), ollamaModel(), *m_network);
        // The timeout is copied into each new provider, so a change reaches the next analysis and
        // not the running one.
        provider->setTransferTimeout(m_ollamaTransferTimeout);
        return provider;
    }
    // Every type other than Ollama gets the on-device model.
    return std::make_unique<OnDeviceModelProvider>();
}

void PromptAnalysisManager::analyzePrompt(const QString& promptText, QObject* receiver, Completion done) {
    const QPointer<QObject> guard(receiver);
    // hasReceiver tells "no receiver given", where done is always called, apart from "receiver
    // destroyed", where the QPointer has gone null and the outcome is dropped. An empty done is
    // never called.
    Completion deliver = [guard, hasReceiver = receiver != nullptr, done = std::move(done)](const Outcome& outcome) {
        if ((hasReceiver && !guard) || !done)
            return;
        done(outcome);
    };
    // A second request gets AlreadyAnalyzing at once and leaves m_provider and the running
    // analysis untouched.
    if (m_isAnalyzing) {
        deliver(AnalysisError::alreadyAnalyzing());
        return;
    }
    // Busy from here on; observers hear of it once the request is on its way, so redrawing them
    // never holds it up.
    m_isAnalyzing = true;
    Logger::data().info(QStringLiteral("Starting prompt analysis using %1"),
                        {Arg::privateText(modelProviderTypeRawValue(selectedProvider()))});
    // handleAnswer released the previous provider before it cleared the busy flag, so this
    // assignment destroys no provider that is still on the stack.
    m_provider = makeProvider();
    m_provider->generate(userMessage(promptText), analysisSystemPrompt(),
                         [this, deliver](const ModelAnswer& answer) { handleAnswer(answer, deliver); });
    Q_EMIT isAnalyzingChanged(true);
}

void PromptAnalysisManager::handleAnswer(const ModelAnswer& answer, const Completion& deliver) {
    // A text answer is decoded; a provider error goes through fail, which logs it, may show a
    // toast and turns it into ApiError.
    const Outcome outcome = std::holds_alternative<QString>(answer) ? decode(std::get<QString>(answer))
                                                                    : fail(std::get<ModelProviderError>(answer));
    // The provider is still on the stack that called us: it goes once that has unwound.
    if (ModelProvider* finished = m_provider.release())
        finished->deleteLater();
    // The flag is cleared before delivery, so a completion handler can start the next analysis and
    // have it accepted rather than answered with AlreadyAnalyzing.
    setAnalyzing(false);
    deliver(outcome);
}

PromptAnalysisManager::Outcome PromptAnalysisManager::decode(const QString& answer) {
    const Logger& log = Logger::data();
    log.info(QStringLiteral("Received analysis response: %1..."),
             {Arg::privateText(graphemePrefix(answer, loggedPrefixLength))});
    const QString cleaned = cleanJSONResponse(answer);
    log.info(QStringLiteral("Cleaned JSON: %1..."), {Arg::privateText(graphemePrefix(cleaned, loggedPrefixLength))});
    // The text is checked before toUtf8, so an answer holding a lone surrogate counts as an
    // invalid response.
    if (!hasUtf8Form(cleaned)) {
        log.error(QStringLiteral("Failed to convert cleaned response to data"));
        // Decoding failures also pass through fail. They are logged as provider errors, show a
        // toast when Ollama is chosen, and reach the caller as "Analysis failed: Failed to parse
        // the analysis response".
        return fail({AnalysisError::invalidResponse().localizedDescription()});
    }
    QString decodingError;
    std::optional<PromptAnalysis> analysis = PromptAnalysis::fromJson(cleaned.toUtf8(), &decodingError);
    if (!analysis) {
        log.error(QStringLiteral("JSON parsing error: %1"), {Arg::privateText(decodingError)});
        // Only on failure is the whole cleaned text logged.
        log.error(QStringLiteral("Failed JSON: %1"), {Arg::privateText(cleaned)});
        return fail({AnalysisError::invalidResponse().localizedDescription()});
    }
    log.info(QStringLiteral("Successfully parsed analysis"));
    return std::move(*analysis);
}

PromptAnalysisManager::Outcome PromptAnalysisManager::fail(const ModelProviderError& error) {
    // The setting is read again: its value at the moment of failure decides the log line and the toast.
    logDataError(QStringLiteral("analyzing prompt with ") + modelProviderTypeRawValue(selectedProvider()),
                 error.description);
    // Only the Ollama path shows a toast. An error not marked as coming from Ollama is shown as a
    // connection hint instead of its own description, which still goes to the log and into the
    // returned cause.
    if (selectedProvider() == ModelProviderType::Ollama) {
        const QString reason = error.ollamaError
                                   ? error.description
                                   : QStringLiteral("Ollama connection failed. Make sure Ollama is running.");
        m_toasts.show(reason + QStringLiteral(" Check the Ollama server in Settings → Advanced."), failureToastSeconds);
    }
    return AnalysisError::apiError(error.description);
}

void PromptAnalysisManager::setAnalyzing(bool analyzing) {
    // It emits only on a real change, so a repeated call with the same value stays silent.
    if (analyzing == m_isAnalyzing)
        return;
    m_isAnalyzing = analyzing;
    Q_EMIT isAnalyzingChanged(analyzing);
}

QString PromptAnalysisManager::userMessage(const QString& promptText) {
    return QStringLiteral("Analyze this prompt:\n\n") + promptText;
}

QString PromptAnalysisManager::cleanJSONResponse(const QString& answer) {
    QString text = answer.trimmed();
    // For "```json\n{"rating":7}\n```", the line feed at index 7 drops "```json". Trimming leaves
    // "{"rating":7}\n```", and the closing fence is then chopped.
    if (text.startsWith(codeFence)) {
        const qsizetype lineFeed = firstLineFeed(text);
        if (lineFeed < 0) {
            // A fence on one line: drop the fences, with the language word where it is "json".
            text.remove(codeFence + QStringLiteral("json"));
            text.remove(codeFence);
        } else {
            // The opening fence line goes whole, whatever language word it carries.
            text = text.mid(lineFeed + 1);
        }
        text = text.trimmed();
        // A trailing fence is chopped. Otherwise the last fence and everything after it go, so
        // "{...}\n```\nDone." keeps "{...}".
        if (text.endsWith(codeFence)) {
            text.chop(codeFence.size());
        } else if (const qsizetype closing = text.lastIndexOf(codeFence); closing >= 0) {
            text.truncate(closing);
        }
    }
    text = text.trimmed();
    // The slice runs from the first "{" to the last "}", so "Here: {"a":1} ok" becomes "{"a":1}".
    // With no braces, or with "} {", the trimmed text comes back unchanged and fromJson rejects
    // it.
    const qsizetype first = text.indexOf(QLatin1Char('{'));
    const qsizetype last = text.lastIndexOf(QLatin1Char('}'));
    if (first < 0 || last < 0 || last < first)
        return text;
    return text.mid(first, last - first + 1);
}

QString PromptAnalysisManager::analysisSystemPrompt() {
    // 37 lines joined by line feeds, none after the last.
    return QStringLiteral(
        R"(You are a prompt-evaluation assistant. Analyze the provided PROMPT and return ONLY a JSON object that conforms to the schema below. Do not include any extra text.

OPERATING RULES
- Be deterministic: do not use randomness.
- Quote evidence: include an internal EVIDENCE step (do not output it) and base your judgments only on text present in PROMPT.
- If PROMPT is incoherent or contains no meaningful task (e.g., mostly random characters, no clear objective), set:
- "rating": 1
- "strengths": []
- Include a "Rewrite for clarity and intent" recommendation with priority "high".

SCORING RUBRIC (anchored)
- 9–10: Clear objective, audience, constraints, examples, edge cases, and exact output format/schema.
- 7–8: Clear objective and output format; minor gaps (e.g., few/no examples or edge cases).
- 5–6: Understandable intent but multiple missing elements (context, examples, constraints).
- 3–4: Ambiguous objective and missing output spec; little structure.
- 1–2: Nonsensical, contradictory, or empty.

EVALUATION DIMENSIONS
Clarity, structure, specificity, context, output format, edge cases, examples.

OUTPUT SCHEMA (strict)
{
"rating": <integer 1-10>,
"maxRating": 10,
"summary": "<<=2 sentences>",
"strengths": [
    { "name": "<brief>", "description": "<detailed>" }
],
"recommendations": [
    { "name": "<brief>", "description": "<detailed>", "priority": "low|medium|high" }
]
}
Constraints:
- strengths: 0–4 items (0 allowed)
- recommendations: 2–5 items
- No additional fields
- No markdown or commentary)");
}
