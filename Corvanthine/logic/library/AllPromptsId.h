#pragma once

#include <QUuid>

// The selection value of the sidebar's "All Prompts" row: the all-zero id. The prompt list treats
// it, like no selection at all, as no tag filter.
inline const QUuid allPromptsId{QStringLiteral("00000000-0000-0000-0000-000000000000")};
