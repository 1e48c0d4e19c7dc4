// The yardstick of the window's start: the least an SDL program does to put a first frame on
// the screen (a window of the game's size, its surface filled and put up), then it leaves.
#include <SDL.h>

#include <cstdio>

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "minimal_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Minimal window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          576, 768, SDL_WINDOW_RESIZABLE);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface) {
        std::fprintf(stderr, "minimal_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 40, 160, 220));
    SDL_UpdateWindowSurface(window);
    SDL_PumpEvents();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
