' IndexForm: the index of the working category view, one entry per record in the order of its
' indexing string, as one sorted list or under 26 letter folders. The toolbar runs down the left
' side (dragging it moves the window); Processing and Num show the progress of a build over the
' list. Its place and size come from the global settings.
Begin Form IndexForm
   Caption     = "Index"
   BorderStyle = 2
   MaxButton   = False
   KeyPreview  = True
   Left        = 4845
   Top         = 4005
   Width       = 4065
   Height      = 3150
   Begin Zized3D Panel
      Left        = 0
      Top         = 0
      Width       = 540
      Height      = 2640
      ExteriorBevelEffect= 1
      ExteriorBevelWidth= 1
      InteriorBevelWidth= 0
      BevelInterval= 0
      Outline     = 0
      Begin Button3D Button3D19
         Left        = 90
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D4
         Left        = 90
         Top         = 405
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D11
         Left        = 90
         Top         = 825
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D3
         Left        = 90
         Top         = 1155
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D7
         Left        = 90
         Top         = 1485
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D1
         Left        = 90
         Top         = 1905
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D2
         Left        = 90
         Top         = 2235
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
   End
   Begin RededuList3D Index
      Sorted      = True
      Left        = 540
      Top         = 0
      Width       = 3460
      Height      = 3000
   End
   Begin Text3D Processing
      Visible     = False
      Left        = 660
      Top         = 600
      Width       = 3000
      Height      = 300
      BackColor   = &H00C0C0C0&
      FontBold    = False
      AlignHor    = 2
      Caption     = "Building Index System"
   End
   Begin Zized3D Num
      Visible     = False
      Left        = 1560
      Top         = 960
      Width       = 1200
      Height      = 330
      Caption     = "0%"
      FontBold    = False
      AlignVer    = 2
      AlignHor    = 2
      ExteriorBevelEffect= 0
      ExteriorBevelWidth= 1
      InteriorBevelWidth= 0
      BevelInterval= 0
      Outline     = 0
   End
   Begin Menu CategoryMenu
      Caption     = "Category View"
      Visible     = False
      Begin Menu AllCategories
         Caption     = "All Categories"
      End
      Begin Menu CategorySep
         Caption     = "-"
      End
      Begin Menu Category
         Index       = 1
         Caption     = "Category 1"
      End
      Begin Menu Category
         Index       = 2
         Caption     = "Category 2"
      End
      Begin Menu Category
         Index       = 3
         Caption     = "Category 3"
      End
      Begin Menu Category
         Index       = 4
         Caption     = "Category 4"
      End
      Begin Menu Category
         Index       = 5
         Caption     = "Category 5"
      End
      Begin Menu Category
         Index       = 6
         Caption     = "Category 6"
      End
      Begin Menu Category
         Index       = 7
         Caption     = "Category 7"
      End
      Begin Menu Category
         Index       = 8
         Caption     = "Category 8"
      End
      Begin Menu Category
         Index       = 9
         Caption     = "Category 9"
      End
   End
End
