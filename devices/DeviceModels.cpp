#include "devices/DeviceModels.h"

#include <cstdlib>

namespace ferrule {

DeviceBank::DeviceBank() : DeviceBank(kDeviceTable) {}

DeviceBank::DeviceBank(const DeviceTable& table) : table_(&table) {
    models_.reserve(table.rows.size());
    for (const DeviceModelRow& row : table.rows) models_.push_back(row.createModel ? row.createModel() : nullptr);
}

DeviceBank::~DeviceBank() {
    for (size_t i = 0; i < models_.size(); ++i)
        if (models_[i]) table_->rows[i].destroyModel(models_[i]);
}

void DeviceBank::restart() {
    for (size_t i = 0; i < models_.size(); ++i)
        if (models_[i]) table_->rows[i].restartModel(models_[i]);
}

size_t DeviceBank::indexOf(const void* modelType) const {
    for (size_t i = 0; i < models_.size(); ++i)
        if (table_->rows[i].modelType == modelType) return i;
    std::abort(); // a model the bank's list does not hold: a mistake in the code that asks
}

} // namespace ferrule
