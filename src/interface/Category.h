#pragma once

#include "interface/CategoryInformation.h"
#include "interface/InterfaceScreen.h"

#include <vector>

// One category panel of the configuration page and its screens, in file order.
class Category {
public:
    Category() = default;
    Category(CategoryInformation information, std::vector<InterfaceScreen> screens)
        : information(std::move(information)), screens(std::move(screens)) {}

    [[nodiscard]] const CategoryInformation& GetInformation() const { return information; }
    [[nodiscard]] const std::vector<InterfaceScreen>& GetScreens() const { return screens; }

private:
    CategoryInformation information;
    std::vector<InterfaceScreen> screens;
};
