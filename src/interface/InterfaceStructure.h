#pragma once

#include "interface/Category.h"
#include "interface/CategoryOrder.h"
#include "interface/InterfaceIdentification.h"
#include "interface/MonitoringScreen.h"

#include <vector>

// Everything one interface description says: categories with their screens, whom it is for,
// the order list and the monitoring list. Default-constructed it is the empty structure that
// stands for "no interface description".
class InterfaceStructure {
public:
    InterfaceStructure() = default;
    InterfaceStructure(std::vector<Category> categories, InterfaceIdentification identification,
                       std::vector<CategoryOrder> order, MonitoringScreen monitoring)
        : categories(std::move(categories)), identification(identification),
          order(std::move(order)), monitoring(std::move(monitoring)) {}

    [[nodiscard]] const std::vector<Category>& GetCategories() const { return categories; }
    [[nodiscard]] const InterfaceIdentification& GetIdentification() const {
        return identification;
    }
    [[nodiscard]] const std::vector<CategoryOrder>& GetOrder() const { return order; }
    [[nodiscard]] const MonitoringScreen& GetMonitoring() const { return monitoring; }

private:
    std::vector<Category> categories;
    InterfaceIdentification identification;
    std::vector<CategoryOrder> order;
    MonitoringScreen monitoring;
};
