#pragma once
// File helpers shared by the asset tools. Outputs are written beside their final name and then
// renamed, so a failed or interrupted run never leaves a half-written file that looks up to date.
#include <filesystem>
#include <string>
#include <string_view>

namespace wr::tools {

/// Reads a whole file. Returns false with `error` naming the file when it cannot be read.
bool ReadFile(const std::filesystem::path& path, std::string& out, std::string& error);

/// Writes `data` to `path` through a temporary file in the same folder, creating the folder.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view data, std::string& error);

/// The temporary name WriteFileAtomic uses; for outputs written by a library call.
std::filesystem::path TempSibling(const std::filesystem::path& path);

/// Renames a finished temporary file over its final name.
bool Commit(const std::filesystem::path& temp, const std::filesystem::path& path, std::string& error);

/// Creates the folder that will hold `path`.
bool MakeParent(const std::filesystem::path& path, std::string& error);

}  // namespace wr::tools
