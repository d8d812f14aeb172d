/*
 * Declares the shared pointers through which prompts, their versions and tags are held.
 */
#pragma once

#include <QList>
#include <memory>

class Prompt;
class PromptVersion;
class Tag;

using PromptPtr = std::shared_ptr<Prompt>;
using PromptVersionPtr = std::shared_ptr<PromptVersion>;
using TagPtr = std::shared_ptr<Tag>;
