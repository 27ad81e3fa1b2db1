// JavaScript the browser build links in: the helpers SDL2's emscripten audio uses, which the
// linker only includes when something depends on them, and the game's few calls into the page.
mergeInto(LibraryManager.library, {
    sixer_link_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
    sixer_link_sdl_helpers: function() {},

    // A log line to the page (Module.sixerLog), which puts it on the console at its level.
    sixer_page_log: function(level, text, length) {
        if (typeof Module !== 'undefined' && Module['sixerLog']) Module['sixerLog'](level, UTF8ToString(text, length));
    },

    // WebGL masks GL_RENDERER ("WebKit WebGL"); the debug extension tells the real renderer where
    // the browser offers it. Written into out (size bytes, ended by a zero); empty when unknown.
    sixer_page_renderer: function(out, size) {
        var gl = typeof GLctx !== 'undefined' ? GLctx : null;
        var ext = gl && gl.getExtension('WEBGL_debug_renderer_info');
        var name = ext ? gl.getParameter(ext.UNMASKED_RENDERER_WEBGL) : '';
        stringToUTF8(name ? String(name) : '', out, size);
    },

    // The most pixels the game's picture may have on a renderer that draws on the processor:
    // `fallback`, or ?picture-pixels=N for measuring (0: the device's full pixel ratio).
    sixer_page_picture_pixels: function(fallback) {
        var asked = typeof location !== 'undefined' ? new URLSearchParams(location.search).get('picture-pixels') : null;
        if (asked === null) return fallback;
        if (/^\d{1,9}$/.test(asked)) return Number(asked);
        console.warn('sixer: ?picture-pixels= wants a whole number of pixels, not "' + asked + '"');
        return fallback;
    },

    // 1 where the page can vibrate (navigator.vibrate), else 0 (node, a desktop browser without it).
    sixer_page_can_vibrate: function() {
        return typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function' ? 1 : 0;
    },

    // A vibration of `ms` milliseconds where the page can make one (Module.sixerVibrate).
    sixer_page_vibrate: function(ms) {
        if (typeof Module !== 'undefined' && Module['sixerVibrate']) Module['sixerVibrate'](ms);
    },
});
