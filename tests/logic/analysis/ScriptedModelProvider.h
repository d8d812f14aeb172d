#pragma once

#include "logic/analysis/ModelProvider.h"
#include "logic/analysis/ModelProviderType.h"

#include <QList>
#include <QTimer>
#include <memory>

// Stands in for the language model: every provider made from one script answers with the script's
// answer on the next turn of the event loop, or holds it until release() when `holdAnswer` is set.
struct ModelScript {
    ModelAnswer answer = QString();
    bool holdAnswer = false;
    QList<ModelProviderType> providersMade;
    QStringList prompts;
    QStringList systemPrompts;
    ModelProvider::Completion pending;

    bool isHolding() const { return bool(pending); }
    void release() {
        ModelProvider::Completion done = std::move(pending);
        pending = nullptr;
        done(answer);
    }
};

class ScriptedModelProvider : public ModelProvider {
public:
    explicit ScriptedModelProvider(ModelScript& script)
        : m_script(script) {}

    void generate(const QString& prompt, const QString& systemPrompt, Completion done) override {
        m_script.prompts.append(prompt);
        m_script.systemPrompts.append(systemPrompt);
        if (m_script.holdAnswer) {
            m_script.pending = std::move(done);
            return;
        }
        QTimer::singleShot(0, this, [done = std::move(done), answer = m_script.answer] { done(answer); });
    }

    // A factory for PromptAnalysisManager::setProviderFactory.
    static auto factory(ModelScript& script) {
        return [&script](ModelProviderType type) -> std::unique_ptr<ModelProvider> {
            script.providersMade.append(type);
            return std::make_unique<ScriptedModelProvider>(script);
        };
    }

private:
    ModelScript& m_script;
};
