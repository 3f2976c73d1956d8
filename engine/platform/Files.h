#pragma once
// Files and folders of the device, for the game's own data (caches, downloads). Every call
// reports failure by its result; none throws.

#include <string>
#include <string_view>

namespace wr::Files {

bool Exists(const std::string& path);
bool IsFile(const std::string& path);
bool IsDirectory(const std::string& path);
/// Creates the folder and any missing parents; true when it exists afterwards.
bool CreateDirectories(const std::string& path, std::string* error = nullptr);

/// Replaces the file with the bytes so that a process killed at any moment leaves either the old
/// file or the new one, never a part: the bytes go to a temporary file in the same folder and the
/// temporary is renamed over the path. With flushToDisk the bytes and the rename are also forced
/// to the disk first, which survives a power cut too but costs a disk round trip (often tens of
/// milliseconds): callers on the frame loop that can fetch the file again pass false. False (the
/// old file untouched, the temporary gone) when any step fails.
bool WriteAtomic(const std::string& path, std::string_view bytes, std::string* error = nullptr, bool flushToDisk = true);

/// Whether a file name is one of WriteAtomic's temporaries.
bool IsTemporaryName(std::string_view fileName);
/// Removes the temporaries a killed process left in the folder; returns how many.
int RemoveTemporaries(const std::string& folder);

/// The whole file; false when it cannot be read.
bool ReadAll(const std::string& path, std::string& out);
/// Removes a file; true when it is gone afterwards.
bool Remove(const std::string& path);

}  // namespace wr::Files
