/*
 * Declares writing a painting and its control values to a project file and reading them back, each
 * reporting through FileResult.
 */
#pragma once
#include "painting/ControlValues.h"
#include "painting/PaintingModel.h"
#include "storage/FileResult.h"
#include <filesystem>
namespace gridora {
FileResult WriteProject(const std::filesystem::path& file, const Painting& painting, const ControlValues& values);
FileResult ReadProject(const std::filesystem::path& file, Painting& painting, ControlValues& values);
} // namespace gridora
