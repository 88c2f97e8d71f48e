' VOForm: Label Design. One label of the given size in inches (1440 twips to the inch) on a
' work area, with its objects: texts, database fields and Field Composer templates, each a 3D text
' O(n) on the label area. The hidden labels XL, YL, RL, ModeL and CLoadVo are the command channel
' the Form Design window prints through.
Begin Form VOForm
   Caption     = "Label Design"
   BorderStyle = 1
   MaxButton   = False
   KeyPreview  = True
   Left        = 1200
   Top         = 900
   Width       = 9720
   Height      = 6900
   Begin Zized3D Panel
      Left        = 0
      Top         = 0
      Width       = 9600
      Height      = 480
      ExteriorBevelEffect= 1
      ExteriorBevelWidth= 1
      InteriorBevelWidth= 0
      BevelInterval= 0
      Outline     = 0
      Begin Button3D Button3D12
         Left        = 90
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D10
         Left        = 450
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D6
         Left        = 810
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D15
         Left        = 1290
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D7
         Left        = 1650
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D19
         Left        = 2010
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D1
         Left        = 2370
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D11
         Left        = 2730
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D5
         Left        = 3210
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D2
         Left        = 3570
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D4
         Left        = 3930
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D9
         Left        = 4290
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D3
         Left        = 4650
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D8
         Left        = 5010
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D16
         Left        = 5490
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D CButton
         Left        = 5850
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D13
         Left        = 6330
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D14
         Left        = 6690
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
   End
   Begin Label WidthLabel
      Caption     = "&Width:"
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Left        = 150
      Top         = 645
      Width       = 600
      Height      = 225
   End
   Begin Edit3D OWidth
      Left        = 765
      Top         = 600
      Width       = 735
      Height      = 315
      FontBold    = False
      ExteriorBevelEffect= 0
      ExteriorBevelWidth= 1
      InteriorBevelEffect= 0
      InteriorBevelWidth= 1
      Outline     = 0
   End
   Begin Label HeightLabel
      Caption     = "&Height:"
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Left        = 1620
      Top         = 645
      Width       = 630
      Height      = 225
   End
   Begin Edit3D OHeight
      Left        = 2265
      Top         = 600
      Width       = 735
      Height      = 315
      FontBold    = False
      ExteriorBevelEffect= 0
      ExteriorBevelWidth= 1
      InteriorBevelEffect= 0
      InteriorBevelWidth= 1
      Outline     = 0
   End
   Begin Label DescriptionLabel
      Caption     = "&Description:"
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Left        = 3150
      Top         = 645
      Width       = 1020
      Height      = 225
   End
   Begin Edit3D Description
      Left        = 4185
      Top         = 600
      Width       = 5265
      Height      = 315
      FontBold    = False
      ExteriorBevelEffect= 0
      ExteriorBevelWidth= 1
      InteriorBevelEffect= 0
      InteriorBevelWidth= 1
      Outline     = 0
   End
   Begin PictureBox WorkArea
      Left        = 150
      Top         = 1050
      Width       = 9300
      Height      = 4800
      BackColor   = &H00808080&
      Begin PictureBox LabelArea
         Left        = 300
         Top         = 300
         Width       = 5040
         Height      = 1440
         BackColor   = &H00FFFFFF&
         Begin Text3D O
            Index       = 0
            Visible     = False
            Left        = 0
            Top         = 0
            Width       = 600
            Height      = 240
            BackColor   = &H00FFFFFF&
            FontBold    = False
            Caption     = ""
         End
      End
   End
   Begin Zized3D Info
      Left        = 150
      Top         = 5940
      Width       = 9300
      Height      = 300
      Caption     = ""
      FontBold    = False
      AlignVer    = 2
      AlignHor    = 0
      LeftMargin  = 4
      ExteriorBevelEffect= 0
      ExteriorBevelWidth= 1
      InteriorBevelWidth= 0
      BevelInterval= 0
      Outline     = 0
   End
   Begin CommonDialog FontDialog
   End
   Begin FileListBox ELFList
      Visible     = False
      Left        = 0
      Top         = 0
      Width       = 900
      Height      = 300
   End
   Begin Label XL
      Visible     = False
      Caption     = ""
   End
   Begin Label YL
      Visible     = False
      Caption     = ""
   End
   Begin Label RL
      Visible     = False
      Caption     = ""
   End
   Begin Label ModeL
      Visible     = False
      Caption     = ""
   End
   Begin Label CLoadVo
      Visible     = False
      Caption     = ""
   End
   Begin Menu NF
      Caption     = "NF"
      Visible     = False
      Begin Menu n
         Index       = 0
         Caption     = "Organization"
      End
      Begin Menu n
         Index       = 1
         Caption     = "FirstName"
      End
      Begin Menu n
         Index       = 2
         Caption     = "LastName"
      End
      Begin Menu n
         Index       = 3
         Caption     = "Title"
      End
      Begin Menu n
         Index       = 4
         Caption     = "Address"
      End
      Begin Menu n
         Index       = 5
         Caption     = "City"
      End
      Begin Menu n
         Index       = 6
         Caption     = "State"
      End
      Begin Menu n
         Index       = 7
         Caption     = "ZipCode"
      End
      Begin Menu n
         Index       = 8
         Caption     = "Country"
      End
      Begin Menu n
         Index       = 9
         Caption     = "Phone"
      End
      Begin Menu n
         Index       = 10
         Caption     = "SecondPhone"
      End
      Begin Menu n
         Index       = 11
         Caption     = "Fax"
      End
      Begin Menu n
         Index       = 12
         Caption     = "Note"
      End
      Begin Menu n
         Index       = 13
         Caption     = "AddInfo"
      End
   End
   Begin Menu CM
      Caption     = "CM"
      Visible     = False
      Begin Menu CNew
         Caption     = "Create New..."
      End
      Begin Menu CEdit
         Caption     = "Edit Current..."
      End
      Begin Menu CSep
         Caption     = "-"
      End
      Begin Menu CNone
         Caption     = "No Arrangement Files"
         Enabled     = False
      End
      Begin Menu ELF
         Index       = 0
         Caption     = ""
         Visible     = False
      End
      Begin Menu ELF
         Index       = 1
         Caption     = ""
         Visible     = False
      End
      Begin Menu ELF
         Index       = 2
         Caption     = ""
         Visible     = False
      End
      Begin Menu ELF
         Index       = 3
         Caption     = ""
         Visible     = False
      End
      Begin Menu ELF
         Index       = 4
         Caption     = ""
         Visible     = False
      End
      Begin Menu ELF
         Index       = 5
         Caption     = ""
         Visible     = False
      End
      Begin Menu ELF
         Index       = 6
         Caption     = ""
         Visible     = False
      End
      Begin Menu ELF
         Index       = 7
         Caption     = ""
         Visible     = False
      End
      Begin Menu ELF
         Index       = 8
         Caption     = ""
         Visible     = False
      End
      Begin Menu ELF
         Index       = 9
         Caption     = ""
         Visible     = False
      End
      Begin Menu ELF
         Index       = 10
         Caption     = ""
         Visible     = False
      End
      Begin Menu ELF
         Index       = 11
         Caption     = ""
         Visible     = False
      End
      Begin Menu ELF
         Index       = 12
         Caption     = ""
         Visible     = False
      End
      Begin Menu ELF
         Index       = 13
         Caption     = ""
         Visible     = False
      End
      Begin Menu ELF
         Index       = 14
         Caption     = ""
         Visible     = False
      End
      Begin Menu ELF
         Index       = 15
         Caption     = ""
         Visible     = False
      End
   End
End
