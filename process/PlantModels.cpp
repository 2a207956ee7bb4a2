// The catalogue of component models: every type's model, found by its type or its name.

#include "process/PlantModel.h"

#include <algorithm>

namespace process {

namespace {

using plant::TComponentModel;

// Every model, in the order of TComponentType.
const std::vector<const TComponentModel*>& models() {
    static const std::vector<const TComponentModel*> all = [] {
        std::vector<const TComponentModel*> list;
        for (const auto& family :
             {plant::machineModels(), plant::nodeModels(), plant::exchangerModels(), plant::chamberModels()})
            list.insert(list.end(), family.begin(), family.end());
        // modelOf takes a type's value as its position in this list, so the order must follow the
        // enumerators, whatever order the families come in.
        std::sort(list.begin(), list.end(), [](const TComponentModel* a, const TComponentModel* b) {
            return a->info.type < b->info.type;
        });
        return list;
    }();
    return all;
}

} // namespace

// Reads the sorted list at the type's value without a search. This needs the enumerators to count
// from 0 without gaps and exactly one model for each: a type with two models or none would shift
// the later types to wrong models.
const plant::TComponentModel& plant::modelOf(TComponentType type) {
    return *models()[static_cast<std::size_t>(type)];
}

const std::vector<const TComponentTypeInfo*>& componentTypes() {
    static const std::vector<const TComponentTypeInfo*> all = [] {
        std::vector<const TComponentTypeInfo*> list;
        for (const TComponentModel* model : models())
            list.push_back(&model->info);
        return list;
    }();
    return all;
}

const TComponentTypeInfo& componentInfo(TComponentType type) { return plant::modelOf(type).info; }

std::string_view componentTypeName(TComponentType type) { return componentInfo(type).name; }

std::optional<TComponentType> componentTypeOf(std::string_view name) {
    for (const TComponentTypeInfo* info : componentTypes())
        if (info->name == name)
            return info->type;
    return std::nullopt;
}

const std::vector<TParameterInfo>& componentParameters(TComponentType type) {
    return componentInfo(type).parameters;
}

// The pointer leads into the model's own list. A key the type lacks gives nullptr, which
// viewComponents reports as an error and TComponentView::parameter passes over.
const TParameterInfo* findParameter(TComponentType type, std::string_view name) {
    for (const TParameterInfo& parameter : componentParameters(type))
        if (parameter.name == name)
            return &parameter;
    return nullptr;
}

// A not-a-number fails each of these comparisons and so lies in no range, but infinity counts as
// positive; viewComponents therefore tests for finite values first.
bool inRange(TParameterRange range, double value) {
    switch (range) {
    case TParameterRange::positive:
        return value > 0;
    case TParameterRange::efficiency:
        return value > 0 && value <= 1;
    case TParameterRange::share:
        return value >= 0 && value <= 1;
    case TParameterRange::nonNegative:
        return value >= 0;
    }
    return false;
}

// Each text ends a message after "it must be" and has to state the same bounds as inRange.
std::string_view rangeText(TParameterRange range) {
    switch (range) {
    case TParameterRange::positive:
        return "above 0";
    case TParameterRange::efficiency:
        return "in (0, 1]";
    case TParameterRange::share:
        return "from 0 to 1";
    case TParameterRange::nonNegative:
        return "0 or above";
    }
    return "";
}

} // namespace process
