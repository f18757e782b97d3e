#include <iostream>

int main()
{
    std::cout << "devserver\n";
    return 0;
}
