// Whole-file replacement that a crash or a full disk can never leave
// half-written: the text goes to a temporary file in the same folder, is
// flushed to disk, and is renamed over the target, the folder flushed after.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string_view>

// The file keeps the permissions of the one it replaces (a settings file
// kept readable by its owner alone stays so); a new file gets `newMode`.
// Returns false (target unchanged, temporary removed) on any failure.
bool writeFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         mode_t newMode = 0644);
