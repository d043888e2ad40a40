// Whole-file replacement that a crash or a full disk can never leave
// half-written: the text goes to a temporary file in the same folder, is
// flushed to disk, and is renamed over the target.
#pragma once

#include <filesystem>
#include <string_view>

// Returns false (target unchanged, temporary removed) on any failure.
bool writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);
