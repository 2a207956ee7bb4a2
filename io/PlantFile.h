#pragma once

#include "process/PlantDescription.h"

#include <filesystem>
#include <string_view>

// A plant file: a plant described in TOML (docs/plant-file.md), read into a TPlantDescription.
// Its tables and keys are checked as io/PlantValues.h checks any plant's keyed values: the keys,
// the types of their values, the ports each component type takes, and that every stream a
// component or [plant] names is described and leaves or enters at most one component. A file
// without streams is refused. Physical ranges and whether the plant is fully specified are the
// solver's to check.

namespace io {

// The plant in the file at `path`. A file that cannot be read, or is not a plant file, ends with
// process::PlantError: "PATH:LINE: what is wrong", naming the table and key concerned (only
// "PATH: ..." when the file cannot be read at all or holds no streams); its site() holds the
// path, line, part and key, its detail() the message without "PATH:LINE: " and the part.
process::TPlantDescription readPlantFile(const std::filesystem::path& path);

// The plant in `text`, named `sourceName` in messages as readPlantFile names its path.
process::TPlantDescription parsePlantText(std::string_view text, std::string_view sourceName);

} // namespace io
