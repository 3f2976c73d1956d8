#pragma once
// The written form of scene and template files: a value equal to its default is left out, and the
// committed sources are printed so that arrays of numbers and small entries stay on one line.

#include <nlohmann/json.hpp>

#include <string>

namespace wr::scenetool {

/// Removes what the loader would set anyway: fields equal to their type's default, a zero
/// position, no rotation, a scale of 1, "active": true, empty lists. On a template instance and in
/// its overrides only the entries marked as additions lose fields, since there the template's
/// value, not the type's, is what a field would otherwise have. Returns how many values went.
int DropDefaults(nlohmann::ordered_json& doc);

/// The source form: two-space indents, arrays of numbers and entries of up to about 100 characters
/// on one line, a newline at the end.
std::string PrettyPrint(const nlohmann::ordered_json& doc);

}  // namespace wr::scenetool
