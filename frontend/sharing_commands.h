#pragma once

namespace vz {

class ScriptRunner;

// Script commands for scrolled lists and what sharing leaves behind: `scroll-to PATH`,
// `expect-share-sheet file NAME | text "TEXT" | closed`, `expect-cached NAME [SAME_AS_FILE]`.
void AddSharingCommands(ScriptRunner& runner);

}  // namespace vz
