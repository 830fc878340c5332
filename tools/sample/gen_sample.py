#!/usr/bin/env python3
"""Writes the sample record texts Data.tsv, Sklad.tsv, klient.tsv and prim.tsv.

The .tsv files are what the build turns into record files (tools/mkvdb); this script only
keeps them coherent: warehouse goods and ordered goods are taken from the price list, and
their prices are worked out the way the program works out a price-list line (default markup
15 %, sales tax 5 %). Run it from anywhere: python3 tools/sample/gen_sample.py
"""
import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
MARKUP, TAX = 15, 5

# "= category | warranty" starts a category, "+ brand" a brand heading inside it, every other
# line is goods: "name | base price [| warranty]". A leading "*" keeps the goods in stock.
CATALOGUE = """
= Процессоры | 12 мес.
+ Intel
Процессор Intel Celeron G6900 3.4 ГГц, LGA1700, OEM | 4100
Процессор Intel Pentium Gold G7400 3.7 ГГц, LGA1700, OEM | 6200
*Процессор Intel Core i3-12100F 3.3 ГГц, LGA1700, OEM | 7300
Процессор Intel Core i3-13100F 3.4 ГГц, LGA1700, OEM | 8900
*Процессор Intel Core i5-12400F 2.5 ГГц, LGA1700, OEM | 10400
Процессор Intel Core i5-13400F 2.5 ГГц, LGA1700, OEM | 14200
*Процессор Intel Core i5-14400F 2.5 ГГц, LGA1700, OEM | 15300
Процессор Intel Core i5-14600KF 3.5 ГГц, LGA1700, OEM | 23800
*Процессор Intel Core i7-14700F 2.1 ГГц, LGA1700, OEM | 30900
Процессор Intel Core i7-14700KF 3.4 ГГц, LGA1700, BOX | 36500 | 36 мес.
Процессор Intel Core i9-14900KF 3.2 ГГц, LGA1700, BOX | 52900 | 36 мес.
Процессор Intel Core Ultra 5 225F 3.3 ГГц, LGA1851, OEM | 19800
Процессор Intel Core Ultra 5 245KF 4.2 ГГц, LGA1851, BOX | 27600 | 36 мес.
Процессор Intel Core Ultra 7 265K 3.9 ГГц, LGA1851, BOX | 38900 | 36 мес.
Процессор Intel Core Ultra 9 285K 3.7 ГГц, LGA1851, BOX | 61500 | 36 мес.
+ AMD
Процессор AMD Athlon 3000G 3.5 ГГц, AM4, OEM | 3900
*Процессор AMD Ryzen 5 5500 3.6 ГГц, AM4, OEM | 7200
*Процессор AMD Ryzen 5 5600 3.5 ГГц, AM4, OEM | 8600
Процессор AMD Ryzen 5 5600G 3.9 ГГц, AM4, OEM | 10200
Процессор AMD Ryzen 7 5700X 3.4 ГГц, AM4, OEM | 13100
Процессор AMD Ryzen 7 5800X3D 3.4 ГГц, AM4, OEM | 25900
*Процессор AMD Ryzen 5 7500F 3.7 ГГц, AM5, OEM | 13400
*Процессор AMD Ryzen 5 7600 3.8 ГГц, AM5, OEM | 16200
Процессор AMD Ryzen 5 9600X 3.9 ГГц, AM5, OEM | 22400
Процессор AMD Ryzen 7 7700 3.8 ГГц, AM5, OEM | 24300
*Процессор AMD Ryzen 7 7800X3D 4.2 ГГц, AM5, BOX | 39800 | 36 мес.
Процессор AMD Ryzen 7 9700X 3.8 ГГц, AM5, BOX | 31200 | 36 мес.
Процессор AMD Ryzen 7 9800X3D 4.7 ГГц, AM5, BOX | 54800 | 36 мес.
Процессор AMD Ryzen 9 9900X 4.4 ГГц, AM5, BOX | 43600 | 36 мес.
Процессор AMD Ryzen 9 9950X 4.3 ГГц, AM5, BOX | 59900 | 36 мес.

= Кулеры для процессоров | 12 мес.
+ DeepCool
*Кулер DeepCool AG400, LGA1700/AM5, 120 мм, 220 Вт | 1650
Кулер DeepCool AK400 Digital, LGA1700/AM5, 120 мм | 2900
Кулер DeepCool AK620, LGA1700/AM5, 2x120 мм | 5400
Жидкостное охлаждение DeepCool LE520, 240 мм | 6900
+ ID-Cooling
*Кулер ID-Cooling SE-224-XTS, LGA1700/AM5, 120 мм | 1450
Кулер ID-Cooling SE-214-XT ARGB, 120 мм | 1550
Жидкостное охлаждение ID-Cooling FX360, 360 мм | 7600
+ be quiet!
Кулер be quiet! Pure Rock 2 (BK006), 120 мм | 3900
Кулер be quiet! Dark Rock Pro 5 (BK036), 2x135 мм | 10900 | 36 мес.
+ Noctua
Кулер Noctua NH-U12S redux, 120 мм | 5900 | 72 мес.
Кулер Noctua NH-D15 chromax.black, 2x140 мм | 14900 | 72 мес.

= Материнские платы | 36 мес.
+ ASUS
Материнская плата ASUS PRIME H610M-E D4, LGA1700, H610, mATX | 7900
*Материнская плата ASUS PRIME B760M-K D4, LGA1700, B760, mATX | 10900
Материнская плата ASUS TUF GAMING B760-PLUS WIFI, LGA1700, B760, ATX | 17800
Материнская плата ASUS ROG STRIX Z790-F GAMING WIFI II, LGA1700, Z790, ATX | 38900
Материнская плата ASUS PRIME A520M-K, AM4, A520, mATX | 5600
*Материнская плата ASUS PRIME B650M-A WIFI II, AM5, B650, mATX | 15600
Материнская плата ASUS TUF GAMING B650-PLUS WIFI, AM5, B650, ATX | 19900
Материнская плата ASUS ROG STRIX X870E-E GAMING WIFI, AM5, X870E, ATX | 51900
+ MSI
*Материнская плата MSI PRO H610M-E DDR4, LGA1700, H610, mATX | 7300
Материнская плата MSI PRO B760M-P DDR4, LGA1700, B760, mATX | 9900
Материнская плата MSI MAG B760 TOMAHAWK WIFI, LGA1700, B760, ATX | 19400
Материнская плата MSI MAG Z790 TOMAHAWK WIFI, LGA1700, Z790, ATX | 27900
Материнская плата MSI PRO Z890-P WIFI, LGA1851, Z890, ATX | 23900
*Материнская плата MSI B550M PRO-VDH, AM4, B550, mATX | 8400
Материнская плата MSI MAG B550 TOMAHAWK, AM4, B550, ATX | 13300
*Материнская плата MSI PRO B650M-P, AM5, B650, mATX | 12300
Материнская плата MSI MAG B650 TOMAHAWK WIFI, AM5, B650, ATX | 19600
+ Gigabyte
Материнская плата Gigabyte H610M S2H V2 DDR4, LGA1700, H610, mATX | 7100
Материнская плата Gigabyte B760M DS3H DDR4, LGA1700, B760, mATX | 10300
Материнская плата Gigabyte B760 AORUS ELITE AX, LGA1700, B760, ATX | 18900
Материнская плата Gigabyte B860M DS3H, LGA1851, B860, mATX | 12700
Материнская плата Gigabyte A520M K V2, AM4, A520, mATX | 5200
Материнская плата Gigabyte B550M AORUS ELITE, AM4, B550, mATX | 9800
Материнская плата Gigabyte B650 EAGLE AX, AM5, B650, ATX | 15200
Материнская плата Gigabyte B650 AORUS ELITE AX, AM5, B650, ATX | 20400
Материнская плата Gigabyte X870 AORUS ELITE WIFI7, AM5, X870, ATX | 29800

= Память | 60 мес.
+ Kingston
Память DDR4 8 ГБ 3200 МГц Kingston ValueRAM (KVR32N22S8/8) | 1500
*Память DDR4 8 ГБ 3200 МГц Kingston FURY Beast (KF432C16BB/8) | 1650
*Память DDR4 16 ГБ 3200 МГц Kingston FURY Beast (KF432C16BB1/16) | 3100
Память DDR4 2x16 ГБ 3600 МГц Kingston FURY Beast (KF436C18BBK2/32) | 6800
*Память DDR5 16 ГБ 5600 МГц Kingston FURY Beast (KF556C40BB-16) | 4300
*Память DDR5 2x16 ГБ 6000 МГц Kingston FURY Beast (KF560C30BBEK2-32) | 9400
Память DDR5 2x32 ГБ 6000 МГц Kingston FURY Beast (KF560C36BBEK2-64) | 18900
Память DDR5 2x16 ГБ 6400 МГц Kingston FURY Renegade (KF564C32RSK2-32) | 11800
*Память SO-DIMM DDR4 8 ГБ 3200 МГц Kingston (KVR32S22S8/8) | 1550
Память SO-DIMM DDR4 16 ГБ 3200 МГц Kingston (KVR32S22D8/16) | 2900
Память SO-DIMM DDR5 16 ГБ 5600 МГц Kingston (KVR56S46BS8-16) | 4100
+ Samsung
Память DDR4 8 ГБ 3200 МГц Samsung (M378A1K43EB2-CWE) | 1450
Память DDR4 16 ГБ 3200 МГц Samsung (M378A2K43EB1-CWE) | 2800
Память DDR5 16 ГБ 5600 МГц Samsung (M323R2GA3DB0-CWM) | 3900
Память DDR5 32 ГБ 5600 МГц Samsung (M323R4GA3DB0-CWM) | 7700
Память SO-DIMM DDR5 16 ГБ 5600 МГц Samsung (M425R2GA3BB0-CWM) | 3800
+ G.Skill
Память DDR4 16 ГБ 3200 МГц G.Skill Aegis (F4-3200C16S-16GIS) | 2950
Память DDR4 2x8 ГБ 3200 МГц G.Skill Ripjaws V (F4-3200C16D-16GVKB) | 3300
Память DDR5 2x16 ГБ 6000 МГц G.Skill Flare X5 (F5-6000J3038F16GX2-FX5) | 10400
Память DDR5 2x16 ГБ 6400 МГц G.Skill Trident Z5 RGB (F5-6400J3239G16GX2-TZ5RK) | 12900

= Видеокарты | 36 мес.
+ ASUS
Видеокарта ASUS DUAL GeForce RTX 3050 6 ГБ (DUAL-RTX3050-O6G) | 17900
*Видеокарта ASUS DUAL GeForce RTX 4060 OC 8 ГБ (DUAL-RTX4060-O8G) | 31900
Видеокарта ASUS PRIME GeForce RTX 5060 Ti 16 ГБ (PRIME-RTX5060TI-16G) | 49900
Видеокарта ASUS TUF Gaming GeForce RTX 5070 12 ГБ (TUF-RTX5070-12G-GAMING) | 69900
Видеокарта ASUS PRIME Radeon RX 9070 XT OC 16 ГБ (PRIME-RX9070XT-O16G) | 74900
Видеокарта ASUS ROG Astral GeForce RTX 5080 OC 16 ГБ (ROG-ASTRAL-RTX5080-O16G) | 149900
+ MSI
Видеокарта MSI GeForce RTX 3050 VENTUS 2X 6G OC | 16900
*Видеокарта MSI GeForce RTX 4060 VENTUS 2X BLACK 8G OC | 30900
*Видеокарта MSI GeForce RTX 5060 8G VENTUS 2X OC | 33500
Видеокарта MSI GeForce RTX 5060 Ti 16G GAMING TRIO OC | 52900
Видеокарта MSI GeForce RTX 5070 12G SHADOW 3X OC | 64900
Видеокарта MSI GeForce RTX 5070 Ti 16G GAMING TRIO OC | 92900
Видеокарта MSI Radeon RX 7600 MECH 2X 8G OC | 26900
+ Gigabyte
Видеокарта Gigabyte GeForce RTX 4060 EAGLE OC 8 ГБ (GV-N4060EAGLE OC-8GD) | 31400
Видеокарта Gigabyte GeForce RTX 5060 WINDFORCE OC 8 ГБ (GV-N5060WF2OC-8GD) | 32900
Видеокарта Gigabyte GeForce RTX 5070 WINDFORCE OC SFF 12 ГБ (GV-N5070WF3OC-12GD) | 63900
Видеокарта Gigabyte GeForce RTX 5070 Ti GAMING OC 16 ГБ (GV-N507TGAMING OC-16GD) | 94900
Видеокарта Gigabyte Radeon RX 7600 XT GAMING OC 16 ГБ (GV-R76XTGAMING OC-16GD) | 36900
Видеокарта Gigabyte Radeon RX 9060 XT GAMING OC 16 ГБ (GV-R9060XTGAMING OC-16GD) | 41900
Видеокарта Gigabyte Radeon RX 9070 GAMING OC 16 ГБ (GV-R9070GAMING OC-16GD) | 66900
+ Palit
Видеокарта Palit GeForce GT 730 2 ГБ (NEAT7300HD46-2080H) | 5900
Видеокарта Palit GeForce GTX 1650 GamingPro 4 ГБ (NE6165001BG1-1175A) | 15900
Видеокарта Palit GeForce RTX 4060 Dual 8 ГБ (NE64060019P1-1070D) | 29900
Видеокарта Palit GeForce RTX 5060 Ti Infinity 3 16 ГБ (NE7506T019T1-GB2060S) | 47900
Видеокарта Palit GeForce RTX 5070 GamingPro 12 ГБ (NE75070019K9-GB2050A) | 61900
+ Sapphire
Видеокарта Sapphire PULSE Radeon RX 7600 8 ГБ (11324-01-20G) | 26400
Видеокарта Sapphire PULSE Radeon RX 9060 XT 16 ГБ (11350-03-20G) | 40900
Видеокарта Sapphire PULSE Radeon RX 9070 XT 16 ГБ (11348-03-20G) | 72900
Видеокарта Sapphire NITRO+ Radeon RX 9070 XT 16 ГБ (11348-01-20G) | 84900

= Накопители SSD | 36 мес.
+ Samsung
Накопитель SSD 2.5" Samsung 870 EVO 500 ГБ, SATA III (MZ-77E500BW) | 5600 | 60 мес.
Накопитель SSD 2.5" Samsung 870 EVO 1 ТБ, SATA III (MZ-77E1T0BW) | 9200 | 60 мес.
Накопитель SSD M.2 Samsung 980 500 ГБ, NVMe (MZ-V8V500BW) | 5200 | 60 мес.
*Накопитель SSD M.2 Samsung 990 EVO Plus 1 ТБ, NVMe (MZ-V9S1T0BW) | 9900 | 60 мес.
Накопитель SSD M.2 Samsung 990 EVO Plus 2 ТБ, NVMe (MZ-V9S2T0BW) | 16900 | 60 мес.
Накопитель SSD M.2 Samsung 990 PRO 1 ТБ, NVMe (MZ-V9P1T0BW) | 12400 | 60 мес.
Накопитель SSD M.2 Samsung 990 PRO 2 ТБ, NVMe (MZ-V9P2T0BW) | 20900 | 60 мес.
Накопитель SSD M.2 Samsung 990 PRO 4 ТБ, NVMe (MZ-V9P4T0BW) | 39900 | 60 мес.
+ Kingston
*Накопитель SSD 2.5" Kingston A400 240 ГБ, SATA III (SA400S37/240G) | 2100
*Накопитель SSD 2.5" Kingston A400 480 ГБ, SATA III (SA400S37/480G) | 3200
Накопитель SSD 2.5" Kingston A400 960 ГБ, SATA III (SA400S37/960G) | 5600
*Накопитель SSD M.2 Kingston NV3 500 ГБ, NVMe (SNV3S/500G) | 3500
*Накопитель SSD M.2 Kingston NV3 1 ТБ, NVMe (SNV3S/1000G) | 5700
Накопитель SSD M.2 Kingston NV3 2 ТБ, NVMe (SNV3S/2000G) | 10400
Накопитель SSD M.2 Kingston KC3000 1 ТБ, NVMe (SKC3000S/1024G) | 8900 | 60 мес.
Накопитель SSD M.2 Kingston FURY Renegade 2 ТБ, NVMe (SFYRD/2000G) | 17900 | 60 мес.
+ WD
Накопитель SSD 2.5" WD Blue SA510 500 ГБ, SATA III (WDS500G3B0A) | 4500 | 60 мес.
*Накопитель SSD M.2 WD Blue SN580 1 ТБ, NVMe (WDS100T3B0E) | 6900 | 60 мес.
Накопитель SSD M.2 WD Blue SN5000 2 ТБ, NVMe (WDS200T4B0E) | 12500 | 60 мес.
Накопитель SSD M.2 WD Black SN770 1 ТБ, NVMe (WDS100T3X0E) | 8100 | 60 мес.
Накопитель SSD M.2 WD Black SN850X 1 ТБ, NVMe (WDS100T2X0E) | 10900 | 60 мес.
Накопитель SSD M.2 WD Black SN850X 2 ТБ, NVMe (WDS200T2X0E) | 18500 | 60 мес.
Накопитель SSD 2.5" WD Red SA500 1 ТБ, SATA III (WDS100T1R0A) | 9900 | 60 мес.
+ ADATA
Накопитель SSD 2.5" ADATA SU650 512 ГБ, SATA III (ASU650SS-512GT-R) | 3100
Накопитель SSD 2.5" ADATA SU650 1 ТБ, SATA III (ASU650SS-1TT-R) | 5400
Накопитель SSD M.2 ADATA Legend 800 1 ТБ, NVMe (ALEG-800-1000GCS) | 5900
Накопитель SSD M.2 ADATA XPG GAMMIX S70 Blade 2 ТБ, NVMe (AGAMMIXS70B-2T-CS) | 15900 | 60 мес.

= Жёсткие диски | 24 мес.
+ Seagate
*Жёсткий диск 3.5" Seagate BarraCuda 1 ТБ, 7200 об/мин, SATA III (ST1000DM010) | 4600
*Жёсткий диск 3.5" Seagate BarraCuda 2 ТБ, 7200 об/мин, SATA III (ST2000DM008) | 6400
Жёсткий диск 3.5" Seagate BarraCuda 4 ТБ, 5400 об/мин, SATA III (ST4000DM004) | 9300
Жёсткий диск 3.5" Seagate BarraCuda 8 ТБ, 5400 об/мин, SATA III (ST8000DM004) | 17900
Жёсткий диск 3.5" Seagate SkyHawk 2 ТБ, SATA III (ST2000VX017) | 7200 | 36 мес.
Жёсткий диск 3.5" Seagate SkyHawk 4 ТБ, SATA III (ST4000VX016) | 10200 | 36 мес.
Жёсткий диск 3.5" Seagate IronWolf 4 ТБ, SATA III (ST4000VN006) | 11900 | 36 мес.
Жёсткий диск 3.5" Seagate IronWolf 8 ТБ, SATA III (ST8000VN004) | 22500 | 36 мес.
Жёсткий диск 3.5" Seagate IronWolf Pro 12 ТБ, SATA III (ST12000NT001) | 34900 | 60 мес.
Жёсткий диск 3.5" Seagate Exos X18 16 ТБ, SATA III (ST16000NM000J) | 39900 | 60 мес.
+ WD
*Жёсткий диск 3.5" WD Blue 1 ТБ, 7200 об/мин, SATA III (WD10EZEX) | 4700
Жёсткий диск 3.5" WD Blue 2 ТБ, 7200 об/мин, SATA III (WD20EZBX) | 6700
Жёсткий диск 3.5" WD Blue 4 ТБ, 5400 об/мин, SATA III (WD40EZAX) | 9500
Жёсткий диск 3.5" WD Purple 2 ТБ, SATA III (WD23PURZ) | 7300 | 36 мес.
Жёсткий диск 3.5" WD Purple 4 ТБ, SATA III (WD43PURZ) | 10400 | 36 мес.
Жёсткий диск 3.5" WD Red Plus 4 ТБ, SATA III (WD40EFPX) | 11800 | 36 мес.
Жёсткий диск 3.5" WD Red Plus 8 ТБ, SATA III (WD80EFPX) | 23900 | 36 мес.
Жёсткий диск 3.5" WD Red Pro 12 ТБ, SATA III (WD121KFBX) | 35900 | 60 мес.
Жёсткий диск 3.5" WD Black 2 ТБ, 7200 об/мин, SATA III (WD2003FZEX) | 12900 | 60 мес.
+ Toshiba
Жёсткий диск 3.5" Toshiba P300 1 ТБ, 7200 об/мин, SATA III (HDWD110UZSVA) | 4400
Жёсткий диск 3.5" Toshiba P300 2 ТБ, 7200 об/мин, SATA III (HDWD220UZSVA) | 6100
Жёсткий диск 3.5" Toshiba N300 4 ТБ, SATA III (HDWG440UZSVA) | 11200 | 36 мес.
Жёсткий диск 3.5" Toshiba MG08 16 ТБ, SATA III (MG08ACA16TE) | 38500 | 60 мес.
Жёсткий диск 2.5" Toshiba L200 1 ТБ, 5400 об/мин, SATA III (HDWL110UZSVA) | 5300

= Корпуса | 12 мес.
+ Zalman
*Корпус Zalman T3 Plus, mATX, без БП, чёрный | 2700
Корпус Zalman S2, ATX, без БП, чёрный | 3300
*Корпус Zalman Z1 Plus, ATX, без БП, чёрный | 3700
Корпус Zalman i3 Neo, ATX, без БП, чёрный | 4900
Корпус Zalman N5 TF, ATX, без БП, чёрный | 5200
Корпус Zalman Z9 Iceberg, ATX, без БП, белый | 9400
+ DeepCool
Корпус DeepCool MATREXX 40 3FS, mATX, без БП, чёрный | 3600
*Корпус DeepCool CC560 V2, ATX, без БП, чёрный | 5300
Корпус DeepCool CH370, mATX, без БП, чёрный | 5800
Корпус DeepCool CG580 4F, ATX, без БП, чёрный | 6400
Корпус DeepCool CH560, ATX, без БП, чёрный | 7600
Корпус DeepCool CH780, E-ATX, без БП, чёрный | 16400
+ ExeGate
Корпус ExeGate QA-412U-AA400, mATX, БП 400 Вт, чёрный | 3200
Корпус ExeGate XP-334UC-XP500, ATX, БП 500 Вт, чёрный | 4400
Корпус ExeGate EVO-8243, ATX, без БП, чёрный | 4900
+ be quiet!
Корпус be quiet! Pure Base 500DX, ATX, без БП, чёрный | 11400 | 36 мес.
Корпус be quiet! Shadow Base 800, E-ATX, без БП, чёрный | 15900 | 36 мес.
+ Lian Li
Корпус Lian Li Lancool 207, ATX, без БП, чёрный | 7900
Корпус Lian Li O11 Dynamic EVO, E-ATX, без БП, белый | 16900

= Блоки питания | 36 мес.
+ DeepCool
*Блок питания DeepCool PF500, 500 Вт, 80 PLUS, ATX | 3600
*Блок питания DeepCool PF600, 600 Вт, 80 PLUS, ATX | 4300
Блок питания DeepCool PK650D, 650 Вт, 80 PLUS Bronze, ATX | 5600
*Блок питания DeepCool PN750M, 750 Вт, 80 PLUS Gold, ATX 3.1 | 8700 | 60 мес.
Блок питания DeepCool PN850M, 850 Вт, 80 PLUS Gold, ATX 3.1 | 10500 | 60 мес.
Блок питания DeepCool PX1000G, 1000 Вт, 80 PLUS Gold, ATX 3.0 | 15900 | 60 мес.
+ Chieftec
Блок питания Chieftec Eco GPE-500S, 500 Вт, ATX | 3400
Блок питания Chieftec Proton BDF-500S, 500 Вт, 80 PLUS Bronze, ATX | 4900
Блок питания Chieftec Proton BDF-650C, 650 Вт, 80 PLUS Bronze, ATX | 6200
Блок питания Chieftec Polaris 3.0 PPS-850FC-A3, 850 Вт, 80 PLUS Gold | 11900 | 60 мес.
+ be quiet!
Блок питания be quiet! System Power 10, 550 Вт, 80 PLUS Bronze (BN327) | 5500
Блок питания be quiet! Pure Power 12 M, 750 Вт, 80 PLUS Gold (BN343) | 9900 | 60 мес.
Блок питания be quiet! Straight Power 12, 1000 Вт, 80 PLUS Platinum (BN338) | 19900 | 60 мес.
Блок питания be quiet! Dark Power 13, 1000 Вт, 80 PLUS Titanium (BN335) | 29900 | 60 мес.
+ Seasonic
Блок питания Seasonic G12 GC-650, 650 Вт, 80 PLUS Gold | 7900 | 60 мес.
Блок питания Seasonic FOCUS GX-750 ATX 3, 750 Вт, 80 PLUS Gold | 12400 | 60 мес.
Блок питания Seasonic FOCUS GX-850 ATX 3, 850 Вт, 80 PLUS Gold | 14300 | 60 мес.
Блок питания Seasonic VERTEX GX-1200, 1200 Вт, 80 PLUS Gold | 23900 | 60 мес.
+ Cougar
Блок питания Cougar STX 600, 600 Вт, 80 PLUS, ATX | 4200
Блок питания Cougar GEX 850, 850 Вт, 80 PLUS Gold, ATX | 10400

= Мониторы | 36 мес.
+ LG
*Монитор 23.8" LG 24MR400-B, IPS, 1920x1080, 100 Гц | 9900
Монитор 27" LG 27MR400-B, IPS, 1920x1080, 100 Гц | 12400
*Монитор 23.8" LG UltraGear 24GS60F-B, IPS, 1920x1080, 180 Гц | 13900
Монитор 27" LG UltraGear 27GS60F-B, IPS, 1920x1080, 180 Гц | 15900
Монитор 27" LG UltraGear 27GS75Q-B, IPS, 2560x1440, 180 Гц | 24900
Монитор 31.5" LG UltraGear 32GS75Q-B, IPS, 2560x1440, 180 Гц | 30900
Монитор 27" LG UltraFine 27US550-W, IPS, 3840x2160, 60 Гц | 29900
Монитор 29" LG UltraWide 29WQ600-W, IPS, 2560x1080, 100 Гц | 19900
+ Samsung
*Монитор 24" Samsung S24C310EAI, IPS, 1920x1080, 75 Гц | 9500
Монитор 27" Samsung S27C310EAI, IPS, 1920x1080, 75 Гц | 11900
Монитор 24" Samsung Odyssey G3 S24DG300EI, VA, 1920x1080, 180 Гц | 13500
Монитор 27" Samsung Odyssey G5 S27CG510EI, VA, 2560x1440, 165 Гц | 22900
Монитор 27" Samsung ViewFinity S8 S27B800PXI, IPS, 3840x2160, 60 Гц | 32900
Монитор 32" Samsung Odyssey G7 S32DG700EI, IPS, 3840x2160, 144 Гц | 49900
+ ASUS
Монитор 23.8" ASUS VY249HF, IPS, 1920x1080, 100 Гц | 9300
Монитор 23.8" ASUS VA24EHF, IPS, 1920x1080, 100 Гц | 9700
Монитор 23.8" ASUS TUF Gaming VG249Q3A, IPS, 1920x1080, 180 Гц | 14400
Монитор 27" ASUS TUF Gaming VG27AQ3A, IPS, 2560x1440, 180 Гц | 25900
Монитор 27" ASUS ProArt PA278CV, IPS, 2560x1440, 75 Гц | 37900
+ AOC
Монитор 23.8" AOC 24B2XH, IPS, 1920x1080, 75 Гц | 8300
Монитор 27" AOC 27B2H, IPS, 1920x1080, 75 Гц | 10700
Монитор 23.8" AOC 24G4X, IPS, 1920x1080, 180 Гц | 12600
Монитор 27" AOC Q27G4X, IPS, 2560x1440, 180 Гц | 21900
Монитор 27" AOC U27B3AF, IPS, 3840x2160, 60 Гц | 24900

= Клавиатуры и мыши | 12 мес.
+ Logitech
*Клавиатура Logitech K120, USB, чёрная (920-002522) | 1190
Клавиатура Logitech K380, Bluetooth, графит (920-007584) | 3390
Клавиатура Logitech G213 Prodigy, USB, RGB (920-008092) | 4490
Клавиатура Logitech MX Keys S, беспроводная, графит (920-011593) | 10900
*Мышь Logitech B100, USB, чёрная (910-003357) | 490
*Мышь Logitech M185, беспроводная, серая (910-002238) | 990
Мышь Logitech M190, беспроводная, угольная (910-005905) | 1090
Мышь Logitech M650 Signature, беспроводная, графит (910-006253) | 2890
*Мышь Logitech G102 Lightsync, USB, чёрная (910-005823) | 1790
Мышь Logitech G502 X, USB, чёрная (910-006138) | 5490
Мышь Logitech MX Master 3S, беспроводная, графит (910-006559) | 8990
Мышь Logitech G PRO X Superlight 2, беспроводная, чёрная (910-006630) | 12900
*Комплект клавиатура + мышь Logitech MK270, беспроводной (920-004518) | 2190
Комплект клавиатура + мышь Logitech MK295 Silent, беспроводной (920-009807) | 2890
Комплект клавиатура + мышь Logitech MK540 Advanced, беспроводной (920-008686) | 4390
+ A4Tech
Клавиатура A4Tech KR-85, USB, чёрная | 790
Клавиатура A4Tech Fstyler FK10, USB, белая | 890
Клавиатура A4Tech Bloody B820R, USB, механическая | 4190
Мышь A4Tech OP-720, USB, чёрная | 420
Мышь A4Tech Bloody V8M, USB, чёрная | 1490
Комплект клавиатура + мышь A4Tech Fstyler F1010, USB | 1390
+ Defender
Клавиатура Defender Element HB-520, USB, чёрная (45522) | 590
Клавиатура Defender Mayhem GK-360DL, USB, подсветка (45360) | 1790
Мышь Defender Accura MM-275, беспроводная, чёрная (52275) | 590
+ Razer
Мышь Razer DeathAdder Essential, USB, чёрная (RZ01-03850100) | 2490
Мышь Razer Basilisk V3, USB, чёрная (RZ01-04000100) | 5990
Клавиатура Razer BlackWidow V4 X, USB, механическая (RZ03-04700800) | 11900

= Наушники и гарнитуры | 12 мес.
+ Logitech
Гарнитура Logitech H390, USB (981-000406) | 2690
Гарнитура Logitech G435 Lightspeed, беспроводная (981-001050) | 6490
+ HyperX
Гарнитура HyperX Cloud Stinger 2, 3.5 мм (519T1AA) | 3990
Гарнитура HyperX Cloud III, USB/3.5 мм (727A8AA) | 8990
Гарнитура HyperX Cloud Alpha Wireless (4P5D4AA) | 15900 | 24 мес.
+ Sennheiser
Гарнитура Sennheiser EPOS PC 5 Chat, 3.5 мм | 1990 | 24 мес.
Наушники Sennheiser HD 450BT, беспроводные, чёрные | 11900 | 24 мес.
+ Defender
Гарнитура Defender Warhead G-370, 3.5 мм (64037) | 990
Веб-камера Defender C-2525HD, 2 Мп, USB (63252) | 890

= Ноутбуки | 12 мес.
+ ASUS
Ноутбук 15.6" ASUS Vivobook Go 15 E1504FA-BQ089, Ryzen 5 7520U, 8 ГБ, SSD 512 ГБ, без ОС | 35900
*Ноутбук 15.6" ASUS Vivobook 15 X1504VA-BQ1056, Core i3-1315U, 8 ГБ, SSD 512 ГБ, без ОС | 39900
Ноутбук 16" ASUS Vivobook 16 X1605VA-MB1150, Core i5-13420H, 16 ГБ, SSD 512 ГБ, без ОС | 55900
Ноутбук 14" ASUS Zenbook 14 OLED UX3405MA-QD869, Core Ultra 7 155H, 16 ГБ, SSD 1 ТБ | 94900
Ноутбук 15.6" ASUS TUF Gaming F15 FX507ZC4-HN009, Core i5-12500H, 16 ГБ, 512 ГБ, RTX 3050 | 72900
Ноутбук 16" ASUS TUF Gaming A16 FA608WV-QT052, Ryzen 9 HX 370, 16 ГБ, 1 ТБ, RTX 4060 | 129900
Ноутбук 16" ASUS ROG Strix G16 G614JV-N4455, Core i7-13650HX, 16 ГБ, 1 ТБ, RTX 4060 | 139900
+ Lenovo
Ноутбук 15.6" Lenovo IdeaPad 1 15AMN7 (82VG00LSUE), Ryzen 5 7520U, 8 ГБ, SSD 256 ГБ | 32900
*Ноутбук 15.6" Lenovo IdeaPad Slim 3 15IRH8 (83EM00EMRK), Core i5-13420H, 16 ГБ, 512 ГБ | 52900
Ноутбук 16" Lenovo IdeaPad Slim 5 16IRU9 (83FW0015RK), Core 7 150U, 16 ГБ, SSD 1 ТБ | 72900
Ноутбук 15.6" Lenovo ThinkBook 15 G4 IAP (21DJ00PDAK), Core i5-1235U, 8 ГБ, 256 ГБ | 48900
Ноутбук 16" Lenovo ThinkPad E16 Gen 2 (21MA002KRT), Core Ultra 5 125U, 16 ГБ, 512 ГБ | 84900
Ноутбук 15.6" Lenovo LOQ 15IRX9 (83DV00NDRK), Core i5-13450HX, 16 ГБ, 512 ГБ, RTX 4050 | 89900
Ноутбук 16" Lenovo Legion 5 16IRX9 (83DG00E0RK), Core i7-14650HX, 32 ГБ, 1 ТБ, RTX 4070 | 164900
+ HP
*Ноутбук 15.6" HP 250 G10 (8A5D6EA), Core i3-1315U, 8 ГБ, SSD 256 ГБ, без ОС | 38900
Ноутбук 15.6" HP 255 G10 (8A5G0EA), Ryzen 5 7530U, 8 ГБ, SSD 512 ГБ, без ОС | 41900
Ноутбук 15.6" HP Pavilion 15-eg3034ci (7P4E8EA), Core i5-1335U, 16 ГБ, SSD 512 ГБ | 61900
Ноутбук 15.6" HP Victus 15-fb2082wm (A14MBUA), Ryzen 5 7535HS, 8 ГБ, 512 ГБ, RX 6550M | 67900
Ноутбук 15.6" HP ProBook 450 G10 (816P0EA), Core i5-1335U, 16 ГБ, SSD 512 ГБ | 74900
Ноутбук 16.1" HP OMEN 16-xf0047ci (8F5P6EA), Ryzen 7 7840HS, 16 ГБ, 1 ТБ, RTX 4060 | 129900
+ MSI
Ноутбук 15.6" MSI Modern 15 B13M-1068XRU, Core i5-1335U, 8 ГБ, SSD 512 ГБ, без ОС | 46900
Ноутбук 15.6" MSI Thin 15 B13UC-2044XRU, Core i5-13420H, 16 ГБ, 512 ГБ, RTX 3050 | 71900
Ноутбук 15.6" MSI Katana 15 B13VFK-1886XRU, Core i7-13620H, 16 ГБ, 1 ТБ, RTX 4060 | 114900
+ Acer
Ноутбук 15.6" Acer Aspire Lite AL15-52 (UN.352SI.001), Core i3-1215U, 8 ГБ, SSD 256 ГБ | 33900
Ноутбук 15.6" Acer Aspire 3 A315-59-52B0 (NX.K6TER.003), Core i5-1235U, 8 ГБ, 512 ГБ | 44900
Ноутбук 15.6" Acer Nitro V 15 ANV15-51-59MT, Core i5-13420H, 16 ГБ, 512 ГБ, RTX 4050 | 82900

= Принтеры и МФУ | 12 мес.
+ HP
Принтер лазерный HP LaserJet M111a (7MD67A), A4, ч/б | 11900
Принтер лазерный HP LaserJet 107a (4ZB77A), A4, ч/б | 12900
*МФУ лазерное HP LaserJet M141a (7MD73A), A4, ч/б | 15900
МФУ лазерное HP LaserJet MFP M236sdw (9YG09A), A4, ч/б, Wi-Fi | 27900
МФУ лазерное HP Color LaserJet Pro MFP M183fw (7KW56A), A4, цветное | 39900
МФУ лазерное HP LaserJet Pro MFP 4103fdn (2Z628A), A4, ч/б, дуплекс | 54900
Принтер струйный HP DeskJet 2720e (26K67B), A4, цветной, Wi-Fi | 6900
МФУ струйное HP Smart Tank 581 (4A8D4A), A4, СНПЧ, Wi-Fi | 21900
+ Canon
Принтер лазерный Canon i-SENSYS LBP246dw (5952C006), A4, ч/б, Wi-Fi | 27900
*МФУ лазерное Canon i-SENSYS MF3010 (5252B004), A4, ч/б | 18900
МФУ лазерное Canon i-SENSYS MF272dw (5621C013), A4, ч/б, Wi-Fi | 25900
МФУ лазерное Canon i-SENSYS MF465dw (5951C007), A4, ч/б, факс | 47900
МФУ струйное Canon PIXMA TS5340a (3773C107), A4, цветное, Wi-Fi | 11900
МФУ струйное Canon PIXMA G3430 (5989C009), A4, СНПЧ, Wi-Fi | 17400
МФУ струйное Canon PIXMA G640 (4620C009), A4, 6 цветов, СНПЧ | 27900
+ Pantum
*Принтер лазерный Pantum P2500W, A4, ч/б, Wi-Fi | 9900
МФУ лазерное Pantum M6500W, A4, ч/б, Wi-Fi | 15400
МФУ лазерное Pantum M6700DW, A4, ч/б, дуплекс, Wi-Fi | 22900
Принтер лазерный Pantum BP5100DN, A4, ч/б, дуплекс | 24900
МФУ лазерное Pantum CM1100ADW, A4, цветное, Wi-Fi | 39900
+ Epson
МФУ струйное Epson L3210 (C11CJ68405), A4, СНПЧ | 18900
МФУ струйное Epson L3260 (C11CJ66409), A4, СНПЧ, Wi-Fi | 22900
Принтер струйный Epson L8050 (C11CK37405), A4, 6 цветов, СНПЧ | 36900
МФУ струйное Epson L6270 (C11CJ61406), A4, СНПЧ, дуплекс | 39900
+ Brother
Принтер лазерный Brother HL-L2300DR, A4, ч/б, дуплекс | 13900
МФУ лазерное Brother DCP-L2551DN, A4, ч/б, дуплекс | 22900
МФУ лазерное Brother MFC-L2700DWR, A4, ч/б, факс, Wi-Fi | 29900

= Сетевое оборудование | 24 мес.
+ TP-Link
Wi-Fi роутер TP-Link TL-WR840N, N300 | 1390 | 36 мес.
*Wi-Fi роутер TP-Link Archer C6, AC1200, 4x1 Гбит/с | 2900 | 36 мес.
*Wi-Fi роутер TP-Link Archer C80, AC1900, 4x1 Гбит/с | 3900 | 36 мес.
*Wi-Fi роутер TP-Link Archer AX23, AX1800, 4x1 Гбит/с | 4700 | 36 мес.
Wi-Fi роутер TP-Link Archer AX55, AX3000, 4x1 Гбит/с | 6900 | 36 мес.
Wi-Fi роутер TP-Link Archer AX73, AX5400, 4x1 Гбит/с | 10900 | 36 мес.
Mesh-система TP-Link Deco X20 (2-pack), AX1800 | 13900 | 36 мес.
Усилитель Wi-Fi TP-Link RE305, AC1200 | 2700 | 36 мес.
Точка доступа TP-Link Omada EAP225, AC1350, PoE | 5900 | 36 мес.
*Коммутатор TP-Link TL-SF1008D, 8 портов 100 Мбит/с | 990
*Коммутатор TP-Link TL-SG1005D, 5 портов 1 Гбит/с | 1250
Коммутатор TP-Link TL-SG108PE, 8 портов 1 Гбит/с, PoE | 4900
Коммутатор TP-Link TL-SG1016D, 16 портов 1 Гбит/с | 5400
Wi-Fi адаптер TP-Link TL-WN725N, N150, USB | 690
*Wi-Fi адаптер TP-Link Archer T2U Plus, AC600, USB | 1390
Wi-Fi адаптер TP-Link Archer TX20E, AX1800, PCIe, Bluetooth 5.2 | 2900
+ Keenetic
Интернет-центр Keenetic Start (KN-1112), N300 | 2900 | 48 мес.
Интернет-центр Keenetic Speedster (KN-3013), AC1200 | 5900 | 48 мес.
Интернет-центр Keenetic Viva (KN-1912), AX1800 | 8900 | 48 мес.
Интернет-центр Keenetic Hopper (KN-3810), AX1800 | 9900 | 48 мес.
Интернет-центр Keenetic Giga (KN-1012), AX1800, SFP | 11900 | 48 мес.
+ MikroTik
Маршрутизатор MikroTik hAP ac2 (RBD52G-5HacD2HnD-TC) | 6900
Маршрутизатор MikroTik hAP ax2 (C52iG-5HaxD2HaxD-TC) | 9900
Маршрутизатор MikroTik RB4011iGS+RM, 10x1 Гбит/с, SFP+ | 21900
Коммутатор MikroTik CRS326-24G-2S+RM, 24 порта 1 Гбит/с | 23900
+ D-Link
Коммутатор D-Link DES-1008C, 8 портов 100 Мбит/с | 890
Коммутатор D-Link DGS-1016C, 16 портов 1 Гбит/с | 4800
Wi-Fi роутер D-Link DIR-825/R1, AC1200 | 2900

= Источники бесперебойного питания | 24 мес.
+ Ippon
*ИБП Ippon Back Basic 650, 650 ВА / 360 Вт | 3900
ИБП Ippon Back Basic 1050, 1050 ВА / 600 Вт | 5900
ИБП Ippon Back Comfo Pro II 850, 850 ВА / 480 Вт | 7400
ИБП Ippon Smart Winner II 1500, 1500 ВА / 1350 Вт | 24900
+ Powercom
ИБП Powercom Raptor RPT-800AP, 800 ВА / 480 Вт | 5600
ИБП Powercom Imperial IMD-1025AP, 1025 ВА / 615 Вт | 8900
ИБП Powercom Smart King Pro+ SPT-1000, 1000 ВА / 800 Вт | 19900
+ APC
ИБП APC Back-UPS BX750MI, 750 ВА / 410 Вт | 10900
ИБП APC Back-UPS BX950MI-GR, 950 ВА / 520 Вт | 13900
ИБП APC Smart-UPS SMT1500I, 1500 ВА / 1000 Вт | 64900
Сетевой фильтр APC Essential SurgeArrest PM5-RS, 5 розеток, 1.8 м | 1690

= Бытовая техника | 12 мес.
+ Bosch
*Чайник электрический Bosch TWK3P420, 1.7 л, 2400 Вт | 4900 | 24 мес.
Чайник электрический Bosch TWK7L460, 1.7 л, 2400 Вт | 6900 | 24 мес.
Миксер Bosch MFQ2210D, 375 Вт | 3200 | 24 мес.
Блендер погружной Bosch MSM2610B, 600 Вт | 3900 | 24 мес.
Мясорубка Bosch MFW3X14B, 1600 Вт | 11900 | 24 мес.
*Пылесос Bosch BGS05A220, 700 Вт, контейнер | 11900 | 24 мес.
Пылесос Bosch BGL38BA3H, 600 Вт, мешок | 14900 | 24 мес.
Кофемашина капсульная Bosch Tassimo TAS1002N | 6900 | 24 мес.
Кофемашина Bosch VeroCafe TIS30129RW | 44900 | 24 мес.
Микроволновая печь встраиваемая Bosch BFL524MS0, 20 л | 37900 | 24 мес.
+ Samsung
*Микроволновая печь Samsung ME88SUW, 23 л, 800 Вт | 9900
Микроволновая печь Samsung MG23K3515AK, 23 л, гриль | 13900
Пылесос Samsung VC18M31A0HU, 1800 Вт, контейнер | 10900
Пылесос вертикальный Samsung Jet 60 VS15A6031R4 | 21900
+ LG
Микроволновая печь LG MS2042DB, 20 л, 700 Вт | 9200
Микроволновая печь LG MH6336GIB, 23 л, гриль | 12900
Микроволновая печь LG MS2595CIS, 25 л, 1000 Вт | 14900
Пылесос LG VK76W02HY, 2000 Вт, контейнер | 11400
+ Philips
Чайник электрический Philips HD9350/90, 1.7 л, 2200 Вт | 4200 | 24 мес.
Утюг Philips DST3041/30, 2600 Вт | 4400 | 24 мес.
Фен Philips BHD300/10, 1600 Вт | 2300 | 24 мес.
Пылесос Philips XB2122/09, 1800 Вт, контейнер | 8900 | 24 мес.
+ Polaris
Чайник электрический Polaris PWK 1803C, 1.8 л | 1900
Блендер погружной Polaris PHB 1040, 1000 Вт | 2900
Мультиварка Polaris PMC 0528 IQ Home, 5 л | 4900
+ Redmond
Чайник электрический Redmond RK-G178, 1.7 л, стекло | 2600
Мультиварка Redmond RMC-M25, 5 л, 860 Вт | 5900
"""

# Goods for the warehouse: (name, opening balance, income, expense at the price, at the
# taxed price), grouped under their price-list category.
WAREHOUSE = [
    ("Процессоры", [
        ("Процессор Intel Core i3-12100F 3.3 ГГц, LGA1700, OEM", 4, "", "1", ""),
        ("Процессор Intel Core i5-12400F 2.5 ГГц, LGA1700, OEM", 6, "", "", ""),
        ("Процессор Intel Core i5-14400F 2.5 ГГц, LGA1700, OEM", 3, "2", "1", ""),
        ("Процессор Intel Core i7-14700F 2.1 ГГц, LGA1700, OEM", 1, "", "", ""),
        ("Процессор AMD Ryzen 5 5600 3.5 ГГц, AM4, OEM", 5, "", "", "1"),
        ("Процессор AMD Ryzen 5 7500F 3.7 ГГц, AM5, OEM", 2, "3", "", ""),
        ("Процессор AMD Ryzen 5 7600 3.8 ГГц, AM5, OEM", 4, "", "2", ""),
        ("Процессор AMD Ryzen 7 7800X3D 4.2 ГГц, AM5, BOX", 1, "", "", ""),
    ]),
    ("Память", [
        ("Память DDR4 8 ГБ 3200 МГц Kingston FURY Beast (KF432C16BB/8)", 12, "", "2", ""),
        ("Память DDR4 16 ГБ 3200 МГц Kingston FURY Beast (KF432C16BB1/16)", 8, "", "", "2"),
        ("Память DDR5 16 ГБ 5600 МГц Kingston FURY Beast (KF556C40BB-16)", 6, "4", "", ""),
        ("Память DDR5 2x16 ГБ 6000 МГц Kingston FURY Beast (KF560C30BBEK2-32)", 3, "", "1", ""),
        ("Память SO-DIMM DDR4 8 ГБ 3200 МГц Kingston (KVR32S22S8/8)", 5, "", "", ""),
    ]),
    ("Накопители SSD", [
        ("Накопитель SSD 2.5\" Kingston A400 240 ГБ, SATA III (SA400S37/240G)", 10, "", "3", ""),
        ("Накопитель SSD 2.5\" Kingston A400 480 ГБ, SATA III (SA400S37/480G)", 7, "", "", ""),
        ("Накопитель SSD M.2 Kingston NV3 500 ГБ, NVMe (SNV3S/500G)", 6, "", "1", "1"),
        ("Накопитель SSD M.2 Kingston NV3 1 ТБ, NVMe (SNV3S/1000G)", 4, "6", "", ""),
        ("Накопитель SSD M.2 Samsung 990 EVO Plus 1 ТБ, NVMe (MZ-V9S1T0BW)", 3, "", "", ""),
        ("Накопитель SSD M.2 WD Blue SN580 1 ТБ, NVMe (WDS100T3B0E)", 2, "", "1", ""),
    ]),
    ("Блоки питания", [
        ("Блок питания DeepCool PF500, 500 Вт, 80 PLUS, ATX", 5, "", "1", ""),
        ("Блок питания DeepCool PF600, 600 Вт, 80 PLUS, ATX", 4, "", "", ""),
        ("Блок питания DeepCool PN750M, 750 Вт, 80 PLUS Gold, ATX 3.1", 2, "2", "", ""),
    ]),
    ("Клавиатуры и мыши", [
        ("Клавиатура Logitech K120, USB, чёрная (920-002522)", 15, "", "4", ""),
        ("Мышь Logitech B100, USB, чёрная (910-003357)", 20, "", "5", "2"),
        ("Мышь Logitech M185, беспроводная, серая (910-002238)", 9, "", "", ""),
        ("Мышь Logitech G102 Lightsync, USB, чёрная (910-005823)", 6, "", "1", ""),
        ("Комплект клавиатура + мышь Logitech MK270, беспроводной (920-004518)", 0, "5", "", ""),
    ]),
    ("Сетевое оборудование", [
        ("Wi-Fi роутер TP-Link Archer C6, AC1200, 4x1 Гбит/с", 6, "", "1", ""),
        ("Wi-Fi роутер TP-Link Archer C80, AC1900, 4x1 Гбит/с", 3, "", "", ""),
        ("Wi-Fi роутер TP-Link Archer AX23, AX1800, 4x1 Гбит/с", 4, "", "", "1"),
        ("Коммутатор TP-Link TL-SF1008D, 8 портов 100 Мбит/с", 8, "", "2", ""),
        ("Коммутатор TP-Link TL-SG1005D, 5 портов 1 Гбит/с", 7, "", "", ""),
        ("Wi-Fi адаптер TP-Link Archer T2U Plus, AC600, USB", 10, "", "1", ""),
    ]),
]
WAREHOUSE_DATE = "29.12.2026"

# Clients: name, address, telephone, bank index, INN stem (9 digits; the check digit is
# worked out), account serial (11 digits of the settlement account after the prefix).
BANKS = [
    # name, BIK, correspondent account serial (the last 3 digits come from the BIK)
    ("ПАО «Волго-Камский банк», г. Казань", "049205742"),
    ("АО «Северо-Западный коммерческий банк», г. Санкт-Петербург", "044030915"),
    ("ООО «Банк Приокский», г. Рязань", "046126381"),
    ("АО «Уральский промышленный банк», г. Екатеринбург", "046577508"),
]
CLIENTS = [
    ("ООО «Техносервис»", "420107, г. Казань, ул. Островского, д. 38, оф. 12",
     "+7 (843) 238-41-17", 0, "165501742", "00000014387"),
    ("ООО «Вектор-Строй»", "420061, г. Казань, ул. Николая Ершова, д. 57А",
     "+7 (843) 272-09-63", 0, "166012508", "00000027911"),
    ("МБОУ «Средняя общеобразовательная школа № 17»", "420095, г. Казань, ул. Восстания, д. 74",
     "+7 (843) 555-32-80", 2, "165801433", "00000003126"),
    ("АО «Волжская логистическая компания»", "422540, г. Зеленодольск, ул. Заводская, д. 5",
     "+7 (84371) 5-61-29", 1, "164802977", "00000091054"),
    ("ООО «Медицинский центр „Здоровье“»", "420012, г. Казань, ул. Бутлерова, д. 31",
     "+7 (843) 236-75-50", 3, "165502961", "00000048620"),
    ("ООО «Альфа-Офис»", "420021, г. Казань, ул. Татарстан, д. 20, оф. 304",
     "+7 (843) 293-18-44", 1, "165504118", "00000066207"),
    ("ООО «КамаАвтоДеталь»", "423800, г. Набережные Челны, пр. Мира, д. 49",
     "+7 (8552) 39-14-02", 3, "165003372", "00000052819"),
]

NOTES = [
    "Доставка курьером по городу, звонить за час",
    "Самовывоз со склада",
    "Оплата по счёту в течение 3 банковских дней",
    "Сборка системного блока и установка ОС",
    "Доставка до офиса\\nпропуск заказать заранее, спросить Марину",
    "Безналичный расчёт, счёт-фактура и накладная с подписью",
]

# Saved orders: client index, order number, date, time, note index (or None), lines.
ORDERS = [
    (0, 1, "02.12.2026", "10:14:37 MSK", 0, [
        ("Процессор AMD Ryzen 5 7600 3.8 ГГц, AM5, OEM", 2),
        ("Материнская плата MSI PRO B650M-P, AM5, B650, mATX", 2),
        ("Память DDR5 2x16 ГБ 6000 МГц Kingston FURY Beast (KF560C30BBEK2-32)", 2),
        ("Накопитель SSD M.2 Kingston NV3 1 ТБ, NVMe (SNV3S/1000G)", 2),
        ("Корпус DeepCool CC560 V2, ATX, без БП, чёрный", 2),
        ("Блок питания DeepCool PN750M, 750 Вт, 80 PLUS Gold, ATX 3.1", 2),
    ]),
    (1, 2, "07.12.2026", "15:42:05 MSK", 2, [
        ("Ноутбук 15.6\" HP 250 G10 (8A5D6EA), Core i3-1315U, 8 ГБ, SSD 256 ГБ, без ОС", 3),
        ("Мышь Logitech M185, беспроводная, серая (910-002238)", 3),
        ("МФУ лазерное Canon i-SENSYS MF3010 (5252B004), A4, ч/б", 1),
    ]),
    (2, 3, "11.12.2026", "09:03:51 MSK", 4, [
        ("Монитор 23.8\" LG 24MR400-B, IPS, 1920x1080, 100 Гц", 10),
        ("Комплект клавиатура + мышь Logitech MK270, беспроводной (920-004518)", 10),
        ("Коммутатор TP-Link TL-SG1005D, 5 портов 1 Гбит/с", 2),
        ("ИБП Ippon Back Basic 650, 650 ВА / 360 Вт", 10),
    ]),
    (3, 4, "18.12.2026", "12:27:19 MSK", 5, [
        ("Wi-Fi роутер TP-Link Archer AX23, AX1800, 4x1 Гбит/с", 4),
        ("Коммутатор TP-Link TL-SF1008D, 8 портов 100 Мбит/с", 6),
    ]),
    (4, 5, "24.12.2026", "17:55:08 MSK", 3, [
        ("Процессор Intel Core i5-14400F 2.5 ГГц, LGA1700, OEM", 1),
        ("Материнская плата ASUS PRIME B760M-K D4, LGA1700, B760, mATX", 1),
        ("Память DDR4 16 ГБ 3200 МГц Kingston FURY Beast (KF432C16BB1/16)", 2),
        ("Накопитель SSD M.2 Samsung 990 EVO Plus 1 ТБ, NVMe (MZ-V9S1T0BW)", 1),
        ("Видеокарта MSI GeForce RTX 4060 VENTUS 2X BLACK 8G OC", 1),
        ("Блок питания DeepCool PF600, 600 Вт, 80 PLUS, ATX", 1),
        ("Корпус Zalman Z1 Plus, ATX, без БП, чёрный", 1),
        ("Монитор 24\" Samsung S24C310EAI, IPS, 1920x1080, 75 Гц", 1),
    ]),
]


def prices(base):
    """Selling price and price with sales tax of a price-list line."""
    price = math.floor(base * (MARKUP / 100 + 1)) + (4 if base > 70 else 1)
    return price, math.floor(price * (TAX / 100 + 1))


def parse_catalogue():
    rng = random.Random(2026)
    rows = []          # (name, mark, base, warranty)
    goods = {}         # name -> (category, base)
    category = warranty = None
    for line in CATALOGUE.strip().splitlines():
        line = line.strip()
        if not line:
            continue
        if line.startswith("= "):
            category, warranty = [p.strip() for p in line[2:].split("|")]
            rows.append((category, "m", "", ""))
        elif line.startswith("+ "):
            rows.append((line[2:].strip(), "m1", "", ""))
        else:
            keep = line.startswith("*")
            parts = [p.strip() for p in line.lstrip("*").split("|")]
            name, base = parts[0], int(parts[1])
            w = parts[2] if len(parts) > 2 else warranty
            mark = "V" if keep or rng.random() < 0.7 else ""
            assert name not in goods, name
            goods[name] = (category, base, mark)
            rows.append((name, mark, str(base), w))
    return rows, goods


def inn_check(stem):
    weights = [2, 4, 10, 3, 5, 9, 4, 6, 8]
    return stem + str(sum(int(d) * w for d, w in zip(stem, weights)) % 11 % 10)


def account_key(prefix3, body19):
    """The control digit (position 9) of a 20-digit account against its 3 BIK digits."""
    weights = [7, 1, 3] * 8
    for k in range(10):
        acc = body19[:8] + str(k) + body19[8:]
        if sum(int(d) * w for d, w in zip(prefix3 + acc, weights)) % 10 == 0:
            return acc
    raise ValueError


def client_details(c):
    name, address, phone, bank_ix, inn_stem, serial = c
    bank, bik = BANKS[bank_ix]
    settlement = account_key(bik[-3:], "40702810" + serial)
    corr = account_key("0" + bik[4:6], "30101810" + "00000000" + bik[-3:])
    return [name, address, phone, settlement, corr, bank, inn_check(inn_stem), bik]


def write(name, rows):
    path = os.path.join(HERE, name)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        for r in rows:
            for cell in r:
                assert "\t" not in cell and "\n" not in cell, cell
            f.write("\t".join(r) + "\n")


def main():
    price_rows, goods = parse_catalogue()
    write("Data.tsv", [("Наименование", "Наличие", "Цена", "Гарантия")]
          + [list(r) for r in price_rows])

    sklad = [["Наименование", "Цена", "Цена с НП", "Кол", "Заказ", "Кол", "Приход",
              "Расход (цена)", "Расход (цена с НП)", "Остаток на начало дня"],
             ["", "", "", "", "", "", WAREHOUSE_DATE, "", "", ""]]
    for category, items in WAREHOUSE:
        sklad.append([category, "", "", "", "", "", "", "", "", "0"])
        for name, opening, income, e1, e2 in items:
            cat, base, mark = goods[name]
            assert cat == category and mark == "V", name
            p1, p2 = prices(base)
            stock = opening + int(income or 0) - int(e1 or 0) - int(e2 or 0)
            assert stock >= 0, name
            sklad.append([name, str(p1), str(p2), str(stock), "", "", income, e1, e2,
                          str(opening)])
    write("Sklad.tsv", sklad)

    labels = ["Клиент", "Адрес", "Тел.", "Р/с", "Кор. счет", "Банк", "ИНН", "БИК"]
    klient = [["Сохранённые заказы: строка клиента ($), за ней строка заказа (#)"]]
    used_notes = set()
    for ci, number, date, time, note_ix, lines in ORDERS:
        details = client_details(CLIENTS[ci])
        title = "Заказ №%d" % number
        key = details[0] + "    [" + title + " от " + date + "]"
        note = NOTES[note_ix] if note_ix is not None else ""
        used_notes.add(note)
        row = ["$", key]
        for label, value in zip(labels, details):
            row += [label, value]
        row += ["Прим.", note, "Дата", date, "Время", time]
        klient.append(row)
        order = ["#", title, "", "", "", "Наименование", "Шт.", "Цена", "Цена с НП"]
        t1 = t2 = 0
        for name, qty in lines:
            p1, p2 = prices(goods[name][1])
            order += [name, str(qty), "%d p." % (p1 * qty), "%d p." % (p2 * qty)]
            t1 += p1 * qty
            t2 += p2 * qty
        order += ["", "", "", "", "Итого", "", "%d p." % t1, "%d p." % t2, "<End Data>"]
        klient.append(order)
    write("klient.tsv", klient)

    prim = []
    for i in range(max(len(CLIENTS), len(NOTES))):
        card = client_details(CLIENTS[i]) if i < len(CLIENTS) else [""] * 8
        note = NOTES[i] if i < len(NOTES) else ""
        prim.append(card + ["", note])
    assert used_notes <= set(NOTES) | {""}
    write("prim.tsv", prim)

    n_goods = sum(1 for r in price_rows if r[1] not in ("m", "m1"))
    print("Data.tsv: %d rows, %d goods; Sklad.tsv: %d rows; klient.tsv: %d orders; "
          "prim.tsv: %d rows" % (len(price_rows), n_goods, len(sklad) - 2, len(ORDERS),
                                 len(prim)))


if __name__ == "__main__":
    main()
