#!/usr/bin/python3
# Draws every image of the widget library's resource collections: simple shapes
# and letters, so that the library carries no outside artwork. Run it from
# anywhere after changing a drawing; the images it writes are committed, so
# building needs neither this script nor Pillow (python3-pil).

import os
from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
FONT = ImageFont.load_default()


def canvas(size, background=(0, 0, 0, 0)):
    image = Image.new("RGBA", size, background)
    return image, ImageDraw.Draw(image)


def tile(colour, size=32):
    image, draw = canvas((size, size))
    draw.rounded_rectangle((1, 1, size - 2, size - 2), radius=6, fill=colour, outline=(40, 40, 40, 255))
    return image, draw


def letters(draw, text, size=32, colour=(255, 255, 255, 255)):
    left, top, right, bottom = draw.textbbox((0, 0), text, font=FONT)
    draw.text(((size - (right - left)) // 2, (size - (bottom - top)) // 2 - top), text, font=FONT, fill=colour)


def triangle(draw, left, right, top=8, bottom=24, colour=(255, 255, 255, 255)):
    middle = (top + bottom) // 2
    draw.polygon([(left, top), (right, middle), (left, bottom)], fill=colour)


def save(image, relative, **options):
    path = os.path.join(HERE, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    extension = os.path.splitext(relative)[1].lower()
    if extension in (".bmp", ".jpg"):
        flat = Image.new("RGB", image.size, (255, 255, 255))
        flat.paste(image, mask=image.split()[3])
        image = flat
    if extension == ".jpg":
        image.save(path, "JPEG", quality=90, **options)
    elif extension == ".bmp":
        image.save(path, "BMP")
    elif extension == ".ico":
        image.save(path, "ICO", sizes=[(16, 16), (32, 32), (48, 48), (256, 256)])
    else:
        # Names without an extension are PNG pictures as well.
        image.save(path, "PNG")


def belarus():
    # Red over green (two to one), and at the hoist a white band with a red ornament,
    # drawn here as a chain of small lozenges.
    image, draw = canvas((24, 16))
    draw.rectangle((0, 0, 23, 10), fill=(200, 49, 62, 255))
    draw.rectangle((0, 11, 23, 15), fill=(74, 166, 87, 255))
    draw.rectangle((0, 0, 4, 15), fill=(255, 255, 255, 255))
    red = (200, 49, 62, 255)
    for top in range(1, 15, 4):
        draw.rectangle((2, top, 3, min(top + 2, 14)), fill=red)
        draw.line((1, top + 1, 4, top + 1), fill=red)
    draw.rectangle((0, 0, 23, 15), outline=(90, 90, 90, 255))
    save(image, "flags/be")


def union_jack():
    # The Union Flag at 3:2: blue field, white saltire, the red saltire counterchanged
    # (in each arm beside the centre line, on the side that turns the arms like a
    # pinwheel), and the red cross with its white border. Worked out per pixel at ten
    # times the size and averaged down, so the thin red diagonals still show.
    width, height, scale = 24, 16, 10
    big = Image.new("RGB", (width * scale, height * scale))
    pixels = big.load()
    blue, white, red = (1, 33, 105), (255, 255, 255), (200, 16, 46)
    w, h = float(width * scale), float(height * scale)
    unit = h / 30.0  # the flag's construction unit: the height is thirty of them
    length = (w * w + h * h) ** 0.5
    for row in range(height * scale):
        for column in range(width * scale):
            x, y = column + 0.5 - w / 2, row + 0.5 - h / 2
            # Signed distances to the diagonal through the top-left corner (positive above
            # it) and to the one through the bottom-left corner (positive below it).
            down = (x * h - y * w) / length
            up = (x * h + y * w) / length
            colour = blue
            if abs(down) < 3 * unit or abs(up) < 3 * unit:
                colour = white
            if x < 0 and y < 0:
                stripe = -2 * unit < down < 0
            elif x > 0 and y > 0:
                stripe = 0 < down < 2 * unit
            elif x > 0 and y < 0:
                stripe = -2 * unit < up < 0
            else:
                stripe = 0 < up < 2 * unit
            if stripe:
                colour = red
            # The cross on whole pixels, so that it stays sharp: four red, one white each side.
            if abs(x) < 3 * scale or abs(y) < 3 * scale:
                colour = white
            if abs(x) < 2 * scale or abs(y) < 2 * scale:
                colour = red
            pixels[column, row] = colour
    image = big.resize((width, height), Image.BOX).convert("RGBA")
    ImageDraw.Draw(image).rectangle((0, 0, width - 1, height - 1), outline=(90, 90, 90, 255))
    save(image, "flags/en")


def spain():
    # Red, yellow and red, the yellow band twice as tall as each red one (1:2:1). The
    # fourteen rows inside the border do not split so in whole rows: drawn at ten times
    # the size and averaged down, each row where two bands meet is half of either.
    width, height, scale = 24, 16, 10
    red, yellow = (170, 21, 27), (241, 191, 0)
    big = Image.new("RGB", (width * scale, height * scale), red)
    inside = (height - 2) * scale
    top = scale + inside // 4
    ImageDraw.Draw(big).rectangle((0, top, width * scale - 1, top + inside // 2 - 1), fill=yellow)
    image = big.resize((width, height), Image.BOX).convert("RGBA")
    ImageDraw.Draw(image).rectangle((0, 0, width - 1, height - 1), outline=(90, 90, 90, 255))
    save(image, "flags/es")


def flags():
    # Three bands each, horizontal or vertical, in the countries' colours; Belarus, Spain
    # and the Union Flag have drawings of their own.
    belarus()
    union_jack()
    spain()
    bands = {
        "fr": ("v", [(0, 35, 149), (255, 255, 255), (237, 41, 57)]),
        "nl": ("h", [(174, 28, 40), (255, 255, 255), (33, 70, 139)]),
        "ru": ("h", [(255, 255, 255), (0, 57, 166), (213, 43, 30)]),
    }
    for code, (direction, colours) in bands.items():
        image, draw = canvas((24, 16))
        for i, colour in enumerate(colours):
            if direction == "v":
                draw.rectangle((i * 8, 0, i * 8 + 7, 15), fill=colour + (255,))
            else:
                top = i * 16 // 3
                draw.rectangle((0, top, 23, (i + 1) * 16 // 3 - 1), fill=colour + (255,))
        draw.rectangle((0, 0, 23, 15), outline=(90, 90, 90, 255))
        save(image, "flags/" + code)


def status_lamp(colour):
    image, draw = canvas((32, 32))
    draw.ellipse((3, 3, 28, 28), fill=colour, outline=(40, 40, 40, 255), width=2)
    return image


def icons():
    blue = (52, 101, 164, 255)
    green = (78, 154, 6, 255)
    red = (204, 0, 0, 255)
    orange = (245, 121, 0, 255)
    grey = (136, 138, 133, 255)
    purple = (117, 80, 123, 255)

    save(status_lamp(grey), "Icons/idle")
    save(status_lamp(red), "Icons/armed")

    # Parameter icons: a tile with the parameter's initials.
    for name, text, colour in [
        ("AutoWhiteBalance", "AWB", blue), ("BlackLevel", "BL", (46, 52, 54, 255)),
        ("Brightness", "Br", orange), ("Contrast", "Ct", purple), ("Duration", "Du", blue),
        ("Exposure", "Ex", orange), ("FileName", "Fn", grey), ("Framerate", "Fps", blue),
        ("Gain", "G", green), ("GainBlue", "Gb", blue), ("GainRed", "Gr", red),
        ("Gamma", "Y", purple), ("GoToFrame", "Go", blue), ("Height", "H", green),
        ("Offset", "Of", grey), ("Width", "W", green), ("Calibrate", "Cal", red),
        ("ClearBoard", "Clr", grey),
    ]:
        image, draw = tile(colour)
        letters(draw, text)
        save(image, "Resources/%s.png" % name)

    # Playback controls.
    image, draw = tile(blue)
    triangle(draw, 10, 24)
    save(image, "Resources/PlayForward.png")
    image, draw = tile(blue)
    draw.polygon([(22, 8), (8, 16), (22, 24)], fill=(255, 255, 255, 255))
    save(image, "Resources/PlayBackward.png")
    image, draw = tile(blue)
    draw.rectangle((9, 8, 13, 24), fill=(255, 255, 255, 255))
    draw.rectangle((19, 8, 23, 24), fill=(255, 255, 255, 255))
    save(image, "Resources/Pause.png")
    image, draw = tile(blue)
    draw.rectangle((9, 9, 23, 23), fill=(255, 255, 255, 255))
    save(image, "Resources/Stop.png")
    image, draw = tile(grey)
    draw.ellipse((8, 8, 24, 24), fill=red)
    save(image, "Resources/Record.png")
    image, draw = tile(grey)
    draw.ellipse((8, 8, 24, 24), fill=red)
    draw.rectangle((22, 20, 29, 29), fill=blue)
    save(image, "Resources/ControlledRecording.png")
    image, draw = tile(blue)
    draw.rectangle((7, 8, 9, 24), fill=(255, 255, 255, 255))
    draw.polygon([(24, 8), (11, 16), (24, 24)], fill=(255, 255, 255, 255))
    save(image, "Resources/FirstFrame.png")
    image, draw = tile(blue)
    triangle(draw, 8, 21)
    draw.rectangle((22, 8, 24, 24), fill=(255, 255, 255, 255))
    save(image, "Resources/LastFrame.png")
    image, draw = tile(blue)
    triangle(draw, 12, 20)
    draw.rectangle((21, 8, 23, 24), fill=(255, 255, 255, 255))
    save(image, "Resources/OneFrameForward.png")
    image, draw = tile(blue)
    draw.rectangle((9, 8, 11, 24), fill=(255, 255, 255, 255))
    draw.polygon([(20, 8), (12, 16), (20, 24)], fill=(255, 255, 255, 255))
    save(image, "Resources/OneFrameBackward.png")

    # Files and folders.
    image, draw = canvas((32, 32))
    draw.polygon([(7, 3), (19, 3), (25, 9), (25, 29), (7, 29)], fill=(255, 255, 255, 255), outline=grey)
    draw.line((19, 3, 19, 9, 25, 9), fill=grey)
    save(image, "Resources/OpenFile.png")
    image, draw = canvas((32, 32))
    draw.rectangle((3, 8, 13, 12), fill=(196, 160, 0, 255))
    draw.rectangle((3, 11, 28, 27), fill=(237, 212, 0, 255), outline=(196, 160, 0, 255))
    save(image, "Resources/OpenFolder.png")

    # Live preview.
    for name, colour in [("PreviewOn", green), ("PreviewOff", grey)]:
        image, draw = tile(colour)
        draw.ellipse((5, 10, 26, 22), fill=(255, 255, 255, 255))
        draw.ellipse((12, 12, 19, 19), fill=(46, 52, 54, 255))
        if name == "PreviewOff":
            draw.line((6, 26, 26, 6), fill=red, width=3)
        save(image, "Resources/%s.png" % name)

    # Scoreboard sending.
    image, draw = tile(green)
    draw.line((8, 16, 24, 16), fill=(255, 255, 255, 255), width=3)
    triangle(draw, 18, 26, 10, 22)
    save(image, "Resources/Communicate.png")
    image, draw = tile(grey)
    draw.line((8, 16, 24, 16), fill=(255, 255, 255, 255), width=3)
    draw.line((8, 8, 24, 24), fill=red, width=3)
    save(image, "Resources/NotCommunicate.png")

    # Network and application-mode status.
    save(status_lamp(green), "Resources/Connected.png")
    save(status_lamp(red), "Resources/ConnectionError.png")
    save(status_lamp(grey), "Resources/Disconnected.png")
    save(status_lamp((46, 52, 54, 255)), "Resources/Offline.png")
    save(status_lamp(green), "Resources/OnlineGood.png")
    save(status_lamp((237, 212, 0, 255)), "Resources/OnlineMedium.png")
    save(status_lamp(orange), "Resources/OnlinePoor.png")

    # The timing master's states (bitmaps).
    for name, text, colour in [("Idle", "I", grey), ("Ready", "R", green), ("Running", "Go", blue),
                               ("Arrival", "A", red)]:
        image, draw = tile(colour)
        letters(draw, text)
        save(image, "Resources/%s.bmp" % name)

    # The larger pictures.
    image, draw = canvas((256, 256))
    draw.ellipse((8, 8, 247, 247), fill=(32, 74, 135, 255), outline=(255, 255, 255, 255), width=8)
    draw.rectangle((60, 120, 196, 136), fill=(255, 255, 255, 255))
    draw.polygon([(150, 80), (210, 128), (150, 176)], fill=(255, 255, 255, 255))
    save(image, "Resources/Corvisk.ico")

    image, draw = canvas((400, 200), (255, 255, 255, 255))
    draw.rectangle((0, 140, 399, 199), fill=(78, 154, 6, 255))
    draw.rectangle((180, 130, 220, 150), fill=(255, 255, 255, 255), outline=(46, 52, 54, 255))
    draw.rectangle((220, 130, 240, 150), fill=(160, 160, 160, 255))
    draw.text((20, 30), "Kelvaro", font=FONT, fill=(32, 74, 135, 255))
    draw.line((20, 60, 380, 60), fill=(32, 74, 135, 255), width=4)
    save(image, "Resources/Logo.jpg")

    image, draw = canvas((256, 128), (0, 0, 0, 255))
    draw.rectangle((4, 4, 251, 123), outline=(237, 212, 0, 255), width=4)
    for i in range(4):
        draw.rectangle((24 + i * 56, 34, 68 + i * 56, 94), outline=(245, 121, 0, 255), width=6)
    save(image, "Resources/scoreboard.png")


def animation(relative, size, frames, draw_frame, duration):
    pictures = []
    for index in range(frames):
        image, draw = canvas(size, (255, 255, 255, 255))
        draw_frame(draw, index)
        pictures.append(image.convert("RGB").convert("P", palette=Image.ADAPTIVE, colors=32))
    path = os.path.join(HERE, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    pictures[0].save(path, "GIF", save_all=True, append_images=pictures[1:], duration=duration, loop=0)


def animations():
    # The mode button's "connecting": a dot running round a ring.
    def connecting(draw, index):
        import math
        draw.ellipse((4, 4, 27, 27), outline=(136, 138, 133), width=3)
        angle = 2 * math.pi * index / 8
        x = 16 + 11 * math.cos(angle)
        y = 16 + 11 * math.sin(angle)
        draw.ellipse((x - 4, y - 4, x + 4, y + 4), fill=(52, 101, 164))

    animation("Resources/Connecting.gif", (32, 32), 8, connecting, 100)

    # The frame view's waiting spinner: twelve spokes, one dark spoke moving on.
    def spinner(draw, index):
        import math
        for spoke in range(12):
            angle = 2 * math.pi * spoke / 12
            shade = 60 if spoke == index else 200
            inner, outer = 14, 28
            draw.line((32 + inner * math.cos(angle), 32 + inner * math.sin(angle),
                       32 + outer * math.cos(angle), 32 + outer * math.sin(angle)),
                      fill=(shade, shade, shade), width=5)

    animation("spinner/Spinner.gif", (64, 64), 12, spinner, 80)


if __name__ == "__main__":
    flags()
    icons()
    animations()
